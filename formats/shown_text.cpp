#include "formats/shown_text.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "net/link_parts.h"

namespace drovane {
namespace {

struct Utf8Character {
  char32_t code = 0;
  std::size_t length = 0;
};

// The well-formed UTF-8 character at the start of text (no overlong form, no
// surrogate, nothing past U+10FFFF), or nothing.
std::optional<Utf8Character> leadingCharacter(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return Utf8Character{lead, 1};
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || text.size() < length) return std::nullopt;
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return Utf8Character{code, length};
}

bool isControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

bool isInvisible(char32_t code) {
  return (code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E) ||
         (code >= 0x2060 && code <= 0x2069) || code == 0xFEFF;
}

void appendFormatted(std::string& out, const char* format, unsigned value) {
  char escaped[16];
  std::snprintf(escaped, sizeof escaped, format, value);
  out += escaped;
}

}  // namespace

// A text without "://" is left alone: "me:pw@host" may as well be no link.
std::string withoutPassword(std::string_view link) {
  const LinkPieces pieces = splitLink(link);
  const std::size_t colon = pieces.userInfo.find(':');
  if (pieces.beforeAuthority.empty() || colon == std::string_view::npos) return std::string(link);
  std::string shown(pieces.beforeAuthority);
  shown.append(pieces.userInfo.substr(0, colon + 1)).append("***@").append(pieces.hostAndPort).append(pieces.rest);
  return shown;
}

std::string escapedText(std::string_view text, bool forQuotes) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::optional<Utf8Character> character = leadingCharacter(text);
    if (!character) {
      appendFormatted(out, "\\x%02X", static_cast<unsigned char>(text.front()));
      text.remove_prefix(1);
      continue;
    }
    if (character->code < 0x20 || character->code == 0x7F) {
      appendFormatted(out, "\\x%02X", static_cast<unsigned>(character->code));
    } else if (isControl(character->code) || isInvisible(character->code)) {
      appendFormatted(out, "\\u{%04X}", static_cast<unsigned>(character->code));
    } else {
      if (forQuotes && (text.front() == '"' || text.front() == '\\')) out += '\\';
      out.append(text.substr(0, character->length));
    }
    text.remove_prefix(character->length);
  }
  return out;
}

std::string quotedInput(std::string_view input) {
  std::string quoted(1, '"');
  quoted.append(escapedText(withoutPassword(input), true)).push_back('"');
  return quoted;
}

}  // namespace drovane
