#include "formats/found_link_source.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "convert/extraction_code.h"
#include "convert/share_link_finder.h"

namespace drovane {
namespace {

std::vector<std::string> linksFound(std::vector<std::string> arguments, const std::string& input) {
  std::istringstream in(input);
  FoundLinkSource source(std::move(arguments), in);
  std::vector<std::string> links;
  while (std::optional<InputLine> line = source.next()) links.push_back(line->text);
  EXPECT_EQ(source.error(), "");
  return links;
}

const std::string Link = "http://share.test/s/aB3dE5fG";

// Standard input is searched a block at a time: a link is found whole
// wherever a block ends, also when it ends inside the link, right before
// or after it, or where the part kept for the next block begins.
TEST(FoundLinkSource, FindsALinkWhereverTheBlocksEnd) {
  constexpr std::size_t Block = FoundLinkSource::BlockBytes;
  for (std::size_t start : {std::size_t{0}, Block - LongestFoundLink - 1, Block - LongestFoundLink, Block - Link.size(),
                            Block - 10, Block - 1, Block, Block + 1, 2 * Block - 3, 3 * Block - LongestFoundLink}) {
    const std::string text = std::string(start, 'x') + Link + "提取码" + std::string(Block, 'y');
    EXPECT_EQ(linksFound({}, text), std::vector<std::string>{Link}) << start;
  }
}

// A link's code is found with it wherever the blocks end: inside the
// link, inside its label or code, or between them.
TEST(FoundLinkSource, FindsALinksCodeWhereverTheBlocksEnd) {
  constexpr std::size_t Block = FoundLinkSource::BlockBytes;
  constexpr std::size_t Kept = LongestFoundLink + ExtractionCodeReach;
  const std::string code = "\n\n提取码：k3m9 ";
  for (std::size_t start : {Block - Kept - 1, Block - Kept, Block - Link.size() - 3, Block - Link.size() - code.size() + 2,
                            Block - Link.size(), 2 * Block - Kept + 1}) {
    std::istringstream in(std::string(start, 'x') + " " + Link + code + std::string(Block, 'y'));
    FoundLinkSource source({}, in);
    const std::optional<InputLine> line = source.next();
    ASSERT_TRUE(line) << start;
    EXPECT_EQ(line->text, Link) << start;
    EXPECT_EQ(line->extractionCode, "k3m9") << start;
  }
}

TEST(FoundLinkSource, TakesEachLinkOnceInTheOrderOfArgumentsAndInput) {
  const std::string other = "https://share.test/share/link?shareid=1&uk=2";
  const std::string third = "http://share.test/s/third";
  const std::string input = "见 " + other + "\n" + std::string(3 * FoundLinkSource::BlockBytes, ' ') + Link + " " + other;
  EXPECT_EQ(linksFound({"链接:" + Link + "。", "-", third + " " + Link}, input),
            (std::vector<std::string>{Link, other, third}));
  EXPECT_EQ(linksFound({}, "no link here"), std::vector<std::string>{});
}

// A link is taken once however many others stand between its occurrences,
// in standard input's many blocks or in an argument after it.
TEST(FoundLinkSource, TakesALinkOnceHoweverFarApartItsOccurrencesStand) {
  constexpr std::size_t Links = 12'000;
  auto numbered = [](std::size_t number) { return "http://share.test/s/Code" + std::to_string(number); };
  std::vector<std::string> expected;
  std::string input;
  for (std::size_t i = 0; i < Links; ++i) {
    expected.push_back(numbered(i));
    input += "\xC1\xB4\xBD\xD3 " + numbered(i) + "\n";
  }
  for (std::size_t i = Links; i-- > 0;) input += numbered(i) + "\xA1\xA2";
  EXPECT_EQ(linksFound({"-", numbered(0) + " " + numbered(Links - 1)}, input), expected);
}

}  // namespace
}  // namespace drovane
