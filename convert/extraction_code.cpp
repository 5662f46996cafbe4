#include "convert/extraction_code.h"

#include <span>

#include "text/ascii_text.h"

namespace drovane {
namespace {

// Each label in UTF-8 and in GBK: 提取码 提取碼 密码 密碼 访问码 訪問碼.
constexpr std::string_view ChineseLabels[] = {
    "提取码", "提取碼", "密码", "密碼", "访问码", "訪問碼",
    "\xCC\xE1\xC8\xA1\xC2\xEB", "\xCC\xE1\xC8\xA1\xB4\x61", "\xC3\xDC\xC2\xEB", "\xC3\xDC\xB4\x61",
    "\xB7\xC3\xCE\xCA\xC2\xEB", "\xD4\x4C\x86\x96\xB4\x61",
};
// In any case, and only as a word of their own: "barcode" is no label.
constexpr std::string_view AsciiLabels[] = {"code", "pwd"};

// Between a label and its code: spaces (the full-width one in UTF-8 and
// GBK too) and at most one colon, half- or full-width.
constexpr std::string_view Spaces[] = {" ", "\t", "\xE3\x80\x80", "\xA1\xA1"};
constexpr std::string_view Colons[] = {":", "\xEF\xBC\x9A", "\xA3\xBA"};
// What a line holds that looks empty.
constexpr std::string_view Blanks[] = {" ", "\t", "\r", "\xE3\x80\x80", "\xA1\xA1"};

std::string_view skipAll(std::string_view text, std::span<const std::string_view> pieces) {
  for (bool skipped = true; skipped;) {
    skipped = false;
    for (const std::string_view piece : pieces) {
      if (!text.starts_with(piece)) continue;
      text.remove_prefix(piece.size());
      skipped = true;
    }
  }
  return text;
}

// The code that text starts with: a run of exactly ExtractionCodeLength
// letters and digits.
std::string codeAtStart(std::string_view text) {
  std::size_t run = 0;
  while (run < text.size() && run <= ExtractionCodeLength && isAsciiLetterOrDigit(text[run])) ++run;
  return run == ExtractionCodeLength ? std::string(text.substr(0, run)) : std::string();
}

std::string codeAfterLabel(std::string_view text) {
  text = skipAll(text, Spaces);
  for (const std::string_view colon : Colons) {
    if (text.starts_with(colon)) {
      text.remove_prefix(colon.size());
      break;
    }
  }
  return codeAtStart(skipAll(text, Spaces));
}

// The length of the label that `line` has at `at`; 0 when none starts there.
std::size_t labelAt(std::string_view line, std::size_t at) {
  const std::string_view rest = line.substr(at);
  for (const std::string_view label : ChineseLabels) {
    if (rest.starts_with(label)) return label.size();
  }
  if (at > 0 && isAsciiLetterOrDigit(line[at - 1])) return 0;
  for (const std::string_view label : AsciiLabels) {
    if (startsWithIgnoringAsciiCase(rest, label)) return label.size();
  }
  return 0;
}

// The first labelled code on the line.
std::string labelledCode(std::string_view line) {
  for (std::size_t at = 0; at < line.size(); ++at) {
    const std::size_t label = labelAt(line, at);
    if (label == 0) continue;
    std::string code = codeAfterLabel(line.substr(at + label));
    if (!code.empty()) return code;
  }
  return {};
}

std::string_view nextNonBlankLine(std::string_view text) {
  while (true) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos || !skipAll(line, Blanks).empty()) return line;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

std::string codeInLink(std::string_view link) {
  for (const std::string_view parameter : {"?pwd=", "&pwd="}) {
    const std::size_t at = link.find(parameter);
    if (at == std::string_view::npos) continue;
    const std::string_view rest = link.substr(at + parameter.size());
    const std::string_view value = rest.substr(0, rest.find_first_of("&#"));
    if (value.size() == ExtractionCodeLength) return codeAtStart(value);
  }
  return {};
}

std::string codeBesideLink(std::string_view after) {
  after = after.substr(0, ExtractionCodeReach);
  const std::size_t lineEnd = after.find('\n');
  std::string code = labelledCode(after.substr(0, lineEnd));
  if (!code.empty() || lineEnd == std::string_view::npos) return code;
  return labelledCode(nextNonBlankLine(after.substr(lineEnd + 1)));
}

std::string codeOfPostedLink(std::string_view link, std::string_view after) {
  std::string own = codeInLink(link);
  return own.empty() ? codeBesideLink(after) : own;
}

}  // namespace drovane
