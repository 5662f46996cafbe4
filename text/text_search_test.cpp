#include "text/text_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/text.h"

namespace drovane {
namespace {

// Carried on over growing parts, the search must answer exactly as findText
// on each part: parts end inside characters and inside matches, and a
// candidate rejected in one part must not be accepted later.
TEST(TextSearch, AnswersAsFindTextOnEveryGrowingPart) {
  std::mt19937 random(20261212);
  const char alphabet[] = {'\x41', '\x61', '\xB0', '\xA1', '\x20'};
  auto randomText = [&](std::size_t maxLength) {
    std::string text(random() % (maxLength + 1), '\0');
    for (char& c : text) c = alphabet[random() % sizeof alphabet];
    return text;
  };
  for (int round = 0; round < 5000; ++round) {
    const std::string text = randomText(60);
    const std::string needle = randomText(4);
    TextSearch search(needle);
    for (std::size_t length = 0; length <= text.size() + 1; length += random() % 5) {
      const std::string_view part = std::string_view(text).substr(0, length);
      ASSERT_EQ(search.findWithin(text, length), findText(part, needle))
          << ::testing::PrintToString(text) << " / " << ::testing::PrintToString(needle) << " length " << length;
    }
  }
}

}  // namespace
}  // namespace drovane
