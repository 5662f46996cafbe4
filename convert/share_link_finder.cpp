#include "convert/share_link_finder.h"

#include <optional>

#include "convert/page_markers.h"
#include "text/ascii_text.h"
#include "net/link_parts.h"
#include "text/fingerprint_set.h"

namespace drovane {
namespace {

bool isCodeCharacter(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '_'; }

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

// The link that starts at `start`, if one does.
std::optional<FoundLink> linkAt(std::string_view text, std::size_t start) {
  Reader reader(text, start);
  if (!takeScheme(reader) || !takeAuthority(reader)) return std::nullopt;
  if (reader.take("/s/")) {
    if (!reader.takeRun(isCodeCharacter, LongestMarkerValue)) return std::nullopt;
    return FoundLink{std::string(text.substr(start, reader.at() - start)), start, reader.at()};
  }
  if (!reader.take("/share/link?")) return std::nullopt;
  std::string link(text.substr(start, reader.at() - start));
  QueryReader query(text, reader);
  query.takeInto(link);
  if (!query.hasIdAndKey()) return std::nullopt;
  return FoundLink{std::move(link), start, reader.at()};
}

}  // namespace

std::vector<FoundLink> findShareLinks(std::string_view text) {
  std::vector<FoundLink> found;
  FingerprintSet seen;
  std::size_t from = 0;
  while (true) {
    const std::size_t candidate = text.find_first_of("hH", from);
    if (candidate == std::string_view::npos) return found;
    if (std::optional<FoundLink> link = linkAt(text, candidate)) {
      from = link->end;
      if (seen.insert(link->link)) found.push_back(std::move(*link));
    } else {
      from = candidate + 1;
    }
  }
}

}  // namespace drovane
