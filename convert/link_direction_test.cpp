/*
 * Checks that directionOfLink goes by the path alone: scheme, port, query, fragment, credentials
 * and surrounding blanks change nothing.
 */
#include "convert/link_direction.h"

#include <gtest/gtest.h>

namespace drovane {
namespace {

// Only an exact "/share/link" path is long and only a path starting with lowercase "/s/" is short,
// so "/share/linkage", "/share/link/x", "/S/abc" and a bare "/s" are neither; "&amp;" still counts
// as long because the query is never read.
TEST(LinkDirectionTest, PathDecidesTheDirection) {
  constexpr auto Short = Direction::ShortToLong;
  constexpr auto Long = Direction::LongToShort;
  const struct {
    std::string_view link;
    std::optional<Direction> expected;
  } cases[] = {
      {"http://pan.teskora.com/s/aB3dE5fG", Short},
      {"https://pan.teskora.com:8080/s/aB3dE5fG#top", Short},
      {"  http://127.0.0.1:5000/s/x\r\n", Short},
      {"pan.teskora.com/s/aB3dE5fG", Short},  // no scheme: the fetch will say why it fails
      {"http://pan.teskora.com/share/link?shareid=1&uk=2", Long},
      {"http://pan.teskora.com/share/link?uk=2&shareid=1", Long},
      {"http://pan.teskora.com/share/link?shareid=1&uk=2&fid=3", Long},
      {"http://pan.teskora.com/share/link?uk=2&third=0&shareid=1", Long},
      {"http://pan.teskora.com/share/link?uk=2&amp;shareid=1", Long},
      {"http://user:pw@pan.teskora.com/share/link?uk=2", Long},
      {"http://pan.teskora.com/share/link", Long},
      // A marker-like word anywhere but the path does not count.
      {"http://pan.teskora.com/?next=/s/abc", std::nullopt},
      {"http://pan.teskora.com/x#/s/abc", std::nullopt},
      {"http://s/share/linkage", std::nullopt},
      {"http://pan.teskora.com/S/abc", std::nullopt},
      {"http://pan.teskora.com/s", std::nullopt},
      {"http://pan.teskora.com/share/link/x", std::nullopt},
      {"http://pan.teskora.com", std::nullopt},
      {"", std::nullopt},
  };
  // An empty link has no path starting with '/', so it comes out as neither form.
  for (const auto& c : cases) {
    EXPECT_EQ(directionOfLink(c.link), c.expected) << c.link;
  }
}

}  // namespace
}  // namespace drovane
