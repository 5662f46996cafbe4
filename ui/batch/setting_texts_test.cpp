// The setting boxes show a value and read it back alike in every frontend:
// "不限" for no bound, a rate without a needless ".0".
#include "ui/batch/setting_texts.h"

#include <gtest/gtest.h>

#include "ui/batch/batch_texts.h"

namespace drovane {
namespace {

TEST(RateText, ShowsTenthsAndNoBound) {
  struct Case {
    double rate;
    std::string text;
  };
  const Case cases[] = {
      {0, std::string(NoBoundText)}, {0.04, std::string(NoBoundText)}, {100, "100"}, {1, "1"},
      {1.5, "1.5"},                  {0.5, "0.5"},                     {2.25, "2.3"}, {99.96, "100"},
  };
  for (const Case& c : cases) EXPECT_EQ(rateText(c.rate), c.text) << c.rate;
}

TEST(RateText, ReadsBackWhatItShowsAndWhatIsTyped) {
  struct Case {
    std::string text;
    std::optional<double> rate;
  };
  const Case cases[] = {
      {std::string(NoBoundText), 0.0},
      {"0", 0.0},
      {"100", 100.0},
      {"100.0", 100.0},
      {"1.5", 1.5},
      {"1.25", 1.3},
      {"250", 250.0},  // kept within range by the settings, not here
      {"", std::nullopt},
      {"1.", 1.0},
      {"abc", std::nullopt},
      {" 2", std::nullopt},
      {"inf", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(rateOfText(c.text), c.rate) << "'" << c.text << "'";
  for (double rate : {0.0, 0.5, 1.0, 2.5, 100.0}) EXPECT_EQ(rateOfText(rateText(rate)), rate) << rate;
}

TEST(WholeSettingText, IsTheDigitsBothWays) {
  struct Case {
    std::string text;
    std::optional<int> value;
  };
  const Case cases[] = {{"4", 4}, {"64", 64}, {"0", 0}, {"", std::nullopt}, {"4a", std::nullopt}, {"1.5", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(wholeSettingOfText(c.text), c.value) << "'" << c.text << "'";
  EXPECT_EQ(wholeSettingText(12), "12");
}

}  // namespace
}  // namespace drovane
