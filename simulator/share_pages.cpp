#include "simulator/share_pages.h"

#include <algorithm>

namespace drovane::simulator {
namespace {

// Bytes in GBK: 文件分享, 网盘, 公开链接, and 丂 (81 40), whose second byte is an
// ASCII "@". The near-misses of the real markers make a search work for its
// answer the way the service's script-heavy pages do.
constexpr std::string_view Paragraph =
    "<p>\xCE\xC4\xBC\xFE\xB7\xD6\xCF\xED notes 0123456789 \x81\x40 yunData.SHARE_NAME = \""
    "\xCD\xF8\xC5\xCC\"; \"shortname\":\"\xB9\xAB\xBF\xAA\xC1\xB4\xBD\xD3\"</p>\n";

constexpr std::string_view PageHead =
    "<!DOCTYPE html>\n<html><head><meta charset=\"gbk\"><title>\xCE\xC4\xBC\xFE\xB7\xD6\xCF\xED</title></head>\n"
    "<body>\n";
constexpr std::string_view PageEnd = "</body></html>\n";

// The page's head, its script with the markers and its end, with the filler
// after the head or after the script. In the middle, the first half of the
// filler is copied into the head, in front of the script.
SharePage paddedPage(std::string script, MarkersAt place, std::size_t pageBytes, const Filler& filler) {
  SharePage page{200, std::string(PageHead), {}, std::string(PageEnd)};
  if (place == MarkersAt::End) {
    page.tail.insert(0, script);
  } else {
    page.head.append(script);
  }
  const std::size_t fixedBytes = page.size();
  if (pageBytes <= fixedBytes) return page;
  std::size_t room = pageBytes - fixedBytes;
  if (place == MarkersAt::Middle) {
    const std::string_view firstHalf = filler.wholeRepeats(room / 2);
    page.head.insert(PageHead.size(), firstHalf);
    room -= firstHalf.size();
  }
  page.filler = filler.wholeRepeats(room);
  // Spaces make up the part of a paragraph that would not fit whole.
  page.head.append(room - page.filler.size(), ' ');
  return page;
}

std::string concat(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) joined.append(part);
  return joined;
}

}  // namespace

Filler::Filler(std::size_t maxBytes) {
  const std::size_t repeats = maxBytes / Paragraph.size();
  text_.reserve(repeats * Paragraph.size());
  for (std::size_t i = 0; i < repeats; ++i) text_.append(Paragraph);
}

std::string_view Filler::wholeRepeats(std::size_t bytes) const {
  const std::size_t fitting = std::min(bytes, text_.size()) / Paragraph.size() * Paragraph.size();
  return std::string_view(text_).substr(0, fitting);
}

std::string SharePage::joined() const { return concat({head, filler, tail}); }

SharePage shortLinkPage(const SampleShare& share, std::size_t pageBytes, const Filler& filler, MarkersAt place) {
  std::string script = concat({"<script type=\"text/javascript\">\nyunData.SHARE_ID = \"", share.id,
                               "\";\nyunData.SHARE_UK = \"", share.key, "\";\n</script>\n"});
  return paddedPage(std::move(script), place, pageBytes, filler);
}

SharePage longLinkPage(const SampleShare& share, std::size_t pageBytes, const Filler& filler, MarkersAt place) {
  std::string script = concat({"<script type=\"text/javascript\">\nvar shareInfo = {\"shareid\":", share.id,
                               ",\"uk\":", share.key, ",\"shorturl\":\"", share.code, "\"};\n</script>\n"});
  return paddedPage(std::move(script), place, pageBytes, filler);
}

SharePage notFoundPage() {
  return {404, concat({PageHead, "<h1>404</h1>\n<p>\xB7\xD6\xCF\xED\xB2\xBB\xB4\xE6\xD4\xDA</p>\n"}), {},
          "</body></html>\n"};
}

}  // namespace drovane::simulator
