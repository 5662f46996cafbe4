#include "convert/share_link_finder.h"

#include <optional>

#include "convert/extraction_code.h"
#include "convert/link_forms.h"
#include "convert/page_markers.h"
#include "text/ascii_text.h"
#include "net/link_parts.h"
#include "text/fingerprint_set.h"

namespace drovane {
namespace {

bool isCodeCharacter(char c) { return isAsciiLetterOrDigit(c) || c == '-' || c == '_'; }

// Reads a text from left to right; every step either takes what it expects
// or leaves the position where it was and says no.
class Reader {
 public:
  Reader(std::string_view text, std::size_t at) : text_(text), at_(at) {}

  std::size_t at() const { return at_; }

  bool take(std::string_view expected) {
    if (text_.substr(at_, expected.size()) != expected) return false;
    at_ += expected.size();
    return true;
  }

  // `lowerExpected` written in lower case.
  bool takeIgnoringCase(std::string_view lowerExpected) {
    if (!startsWithIgnoringAsciiCase(text_.substr(at_), lowerExpected)) return false;
    at_ += lowerExpected.size();
    return true;
  }

  // A run of one to `longest` characters of a kind, not followed by one
  // more of it.
  template <typename IsKind>
  bool takeRun(IsKind isKind, std::size_t longest) {
    std::size_t end = at_;
    while (end < text_.size() && isKind(text_[end]) && end - at_ <= longest) ++end;
    if (end == at_ || end - at_ > longest) return false;
    at_ = end;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_;
};

bool takeScheme(Reader& reader) {
  if (!reader.takeIgnoringCase("http")) return false;
  reader.takeIgnoringCase("s");
  return reader.take("://");
}

// A host name, or an IPv6 literal in brackets, and a port.
bool takeAuthority(Reader& reader) {
  const std::size_t start = reader.at();
  if (reader.take("[")) {
    if (!reader.takeRun(isIpv6LiteralCharacter, HostLimit) || !reader.take("]")) return false;
  } else if (!reader.takeRun(isHostNameCharacter, HostLimit)) {
    return false;
  }
  if (reader.take(":") && !reader.takeRun(isAsciiDigit, 5)) return false;
  return reader.at() - start < HostLimit;
}

bool takeValue(Reader& reader) { return reader.takeRun(isAsciiDigit, LongestMarkerValue); }

bool isParameterNameCharacter(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '_'; }
bool isParameterValueCharacter(char c) { return isCodeCharacter(c) || c == '.' || c == '%'; }

static_assert(LongestFoundLink >=
              std::string_view("https://").size() + HostLimit + std::string_view("/share/link?").size() +
                  MostQueryParameters * (std::string_view("&amp;").size() + LongestParameterName + 1 + LongestMarkerValue));

// The long form's query, read one NAME=VALUE at a time: the link ends
// before the first that is not one (or that names shareid or uk again).
class QueryReader {
 public:
  QueryReader(std::string_view text, Reader& reader) : text_(text), reader_(reader) {}

  // Takes the query's parameters into link, each after a '&'.
  void takeInto(std::string& link) {
    for (std::size_t count = 0; count < MostQueryParameters; ++count) {
      Reader next = reader_;
      if (count > 0 && !next.take("&amp;") && !next.take("&")) return;
      const std::size_t start = next.at();
      if (!takeParameter(next)) return;
      link.append(count > 0 ? "&" : "").append(text_.substr(start, next.at() - start));
      reader_ = next;
    }
  }

  bool hasIdAndKey() const { return id_ && key_; }

 private:
  bool takeParameter(Reader& next) {
    const std::size_t nameStart = next.at();
    if (!next.takeRun(isParameterNameCharacter, LongestParameterName)) return false;
    const std::string_view name = text_.substr(nameStart, next.at() - nameStart);
    if (!next.take("=")) return false;
    const bool isId = name == "shareid";
    const bool isKey = name == "uk";
    if (!(isId || isKey)) return next.takeRun(isParameterValueCharacter, LongestMarkerValue);
    if ((isId && id_) || (isKey && key_) || !takeValue(next)) return false;
    (isId ? id_ : key_) = true;
    return true;
  }

  std::string_view text_;
  Reader& reader_;
  bool id_ = false;
  bool key_ = false;
};

// A short link's own code ("?pwd=CODE") is part of the link as posted, so
// that the link is printed as it was found.
void takeShortLinkCode(Reader& reader) {
  Reader next = reader;
  if (!next.take("?pwd=")) return;
  const std::size_t codeStart = next.at();
  if (next.takeRun(isAsciiLetterOrDigit, ExtractionCodeLength) && next.at() - codeStart == ExtractionCodeLength) {
    reader = next;
  }
}

// The link's path and query, after its host.
std::optional<FoundLink> linkAfterHost(std::string_view text, std::size_t start, Reader& reader) {
  if (reader.take("/s/")) {
    if (!reader.takeRun(isCodeCharacter, LongestMarkerValue)) return std::nullopt;
    takeShortLinkCode(reader);
    return FoundLink{std::string(text.substr(start, reader.at() - start)), start, reader.at()};
  }
  if (!reader.take("/share/link?")) return std::nullopt;
  std::string link(text.substr(start, reader.at() - start));
  QueryReader query(text, reader);
  query.takeInto(link);
  if (!query.hasIdAndKey()) return std::nullopt;
  return FoundLink{std::move(link), start, reader.at()};
}

// The service's own host written without a scheme, as chat programs and
// forums show links; any other host needs its scheme, so that prose such as
// "see example.com/s/x" is no link.
bool takeShareHostAlone(std::string_view text, Reader& reader) {
  if (reader.at() > 0 && (isHostNameCharacter(text[reader.at() - 1]) || text[reader.at() - 1] == '/')) return false;
  static const std::string host = asciiLowered(ShareHost);
  return reader.takeIgnoringCase(host);
}

// The link that starts at `start`, if one does.
std::optional<FoundLink> linkAt(std::string_view text, std::size_t start) {
  Reader reader(text, start);
  if (takeScheme(reader)) {
    if (!takeAuthority(reader)) return std::nullopt;
  } else if (!takeShareHostAlone(text, reader)) {
    return std::nullopt;
  }
  return linkAfterHost(text, start, reader);
}

// Where a link may start: a scheme's first letter, or the service's host.
std::string linkFirstCharacters() {
  const char host = ShareHost.empty() ? 'h' : ShareHost.front();
  return {'h', 'H', asciiLower(host), asciiUpper(host)};
}

// Every link in the text, each where it stands, repeats too.
std::vector<FoundLink> everyShareLink(std::string_view text) {
  static const std::string firstCharacters = linkFirstCharacters();
  std::vector<FoundLink> found;
  std::size_t from = 0;
  while (true) {
    const std::size_t candidate = text.find_first_of(firstCharacters, from);
    if (candidate == std::string_view::npos) return found;
    if (std::optional<FoundLink> link = linkAt(text, candidate)) {
      from = link->end;
      found.push_back(std::move(*link));
    } else {
      from = candidate + 1;
    }
  }
}

}  // namespace

std::vector<FoundLink> findShareLinks(std::string_view text) {
  std::vector<FoundLink> every = everyShareLink(text);
  std::vector<FoundLink> found;
  FingerprintSet seen;
  for (std::size_t i = 0; i < every.size(); ++i) {
    const std::size_t nextStart = i + 1 < every.size() ? every[i + 1].start : text.size();
    if (!seen.insert(every[i].link)) continue;
    const std::string_view after = text.substr(every[i].end, nextStart - every[i].end);
    every[i].code = codeOfPostedLink(every[i].link, after);
    found.push_back(std::move(every[i]));
  }
  return found;
}

}  // namespace drovane
