#include "text/fingerprint.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace drovane {
namespace {

// Values of the published hash (its own verification value was checked
// against this code), so that the fingerprints are the same on every
// machine the program is built for: no tail, a tail of at most eight bytes,
// and a longer one.
TEST(Fingerprint, IsThePublishedHashOnEveryMachine) {
  const struct {
    std::string text;
    Fingerprint expected;
  } cases[] = {
      {"", {0, 0}},
      {"abc", {0xb4963f3f3fad7867, 0x3ba2744126ca2d52}},
      {"http://share.test/s/aB3dE5fG", {0x470519f4791a9cbb, 0xdf2e4b78bbf9ae5c}},
      {"http://pan.example/share/link?shareid=123&uk=456", {0x6086a87652ab5fe7, 0xb4b47619179f18bf}},
  };
  for (const auto& c : cases) {
    const Fingerprint got = fingerprintOf(c.text);
    EXPECT_EQ(got.first, c.expected.first) << c.text;
    EXPECT_EQ(got.second, c.expected.second) << c.text;
  }
}

// Every byte counts, wherever it stands in a block or in the tail, and so
// does the length: texts one byte apart, and runs of zero bytes that differ
// only in length, all have fingerprints of their own.
TEST(Fingerprint, TellsApartTextsOneByteApart) {
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
  std::size_t texts = 0;
  auto add = [&](const std::string& text) {
    const Fingerprint fingerprint = fingerprintOf(text);
    seen.emplace(fingerprint.first, fingerprint.second);
    ++texts;
  };
  for (std::size_t length = 0; length <= 40; ++length) {
    if (length > 0) add(std::string(length, '\0'));
    const std::string base(length, 'x');
    add(base);
    for (std::size_t at = 0; at < length; ++at) {
      for (char other : {'y', '\x80', '\x01'}) {
        std::string changed = base;
        changed[at] = other;
        add(changed);
      }
    }
  }
  EXPECT_EQ(seen.size(), texts);
}

}  // namespace
}  // namespace drovane
