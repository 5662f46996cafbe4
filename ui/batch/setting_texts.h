// What the batch window's setting boxes show for a value, and the value they
// read back from what their user typed: the same in every frontend. Texts
// are GBK, as every text of the window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace drovane {

// A whole-number setting (fetches at once, per host, retries): its digits.
std::string wholeSettingText(int value);
// The number a whole-number box holds; nothing while it holds none (being
// typed, or not digits).
std::optional<int> wholeSettingOfText(std::string_view text);

// The rate to a tenth, without a trailing ".0" ("100", "1.5"), and "不限"
// (NoBoundText) for 0, no bound.
std::string rateText(double rate);
// The rate a box's text stands for, to a tenth: 0 for "不限"; nothing while
// it holds no number.
std::optional<double> rateOfText(std::string_view text);

}  // namespace drovane
