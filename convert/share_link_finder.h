// Share links found in any text: a forum post, a chat message, a page's
// source. Both forms are found, with http or https and whatever host:
//
//   scheme://host[:port]/s/CODE[?pwd=PWD]            CODE: ASCII letters, digits, '-', '_'
//   scheme://host[:port]/share/link?shareid=ID&uk=KEY  ID, KEY: digits; "&amp;" stands for '&'
//
// The service's own host (ShareHost) is also found without a scheme
// ("pan.example/s/CODE"), as chat programs and forums show links; any other
// host needs one. Each link comes with its extraction code, where the post
// gives one (see extraction_code.h): its own "pwd" parameter, else a code
// labelled after it and before the next link.
//
// The long form's parameters may stand in any order (uk=KEY&shareid=ID),
// and others may stand among them (&fid=..., &third=...): up to
// MostQueryParameters in all, each NAME=VALUE with a name of ASCII letters,
// digits and '_' and a value of ASCII letters, digits, '-', '_', '.' and
// '%', none longer than a real one; shareid and uk once each.
//
// A link ends where its form ends, so that what follows it (Chinese text,
// full-width punctuation, a bracket, a quote, "<") is never taken into it.
// The text may be GBK or UTF-8: a link is ASCII, and no byte of either
// encoding's other characters can continue one. A value longer than any
// real one (LongestMarkerValue), or a host too long to be one, is no link.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace drovane {

inline constexpr std::size_t MostQueryParameters = 6;
inline constexpr std::size_t LongestParameterName = 16;

// No link this finder takes is longer: the longest host, the long form's
// path, and its most parameters, each with "&amp;" and the longest name and
// value.
inline constexpr std::size_t LongestFoundLink = 1024;

struct FoundLink {
  std::string link;   // as written, byte for byte, but with "&amp;" read as '&'
  std::size_t start;  // the offset in the text where it begins
  std::size_t end;    // the offset just after it
  std::string code{};  // its extraction code; empty when the post gives none
};

// Every share link in the text once, where it first stands, in the order
// they stand (a link met again is the same text once "&amp;" is read).
// Pure and thread-safe; linear in the text's length.
std::vector<FoundLink> findShareLinks(std::string_view text);

}  // namespace drovane
