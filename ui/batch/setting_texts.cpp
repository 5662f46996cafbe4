/*
 * Turns setting values into box text and reads them back. Whole numbers go as plain digits and are
 * parsed strictly. Rates are rounded to tenths, and NoBoundText stands for 0 in both directions.
 */
#include "ui/batch/setting_texts.h"

#include <charconv>
#include <cmath>

#include "ui/batch/batch_texts.h"

namespace drovane {
namespace {

// std::round rounds halves away from zero: 2.25 becomes 22.5, then 23, then 2.3, and 0.04 becomes
// 0.4, then 0, then 0.
double toTenths(double value) { return std::round(value * 10) / 10; }

template <typename Number>
std::optional<Number> numberIn(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects empty text, text that does not parse or is out of range, and trailing characters such
  // as "4a". Leading spaces fail too, because from_chars does not skip them.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string wholeSettingText(int value) { return std::to_string(value); }

std::optional<int> wholeSettingOfText(std::string_view text) { return numberIn<int>(text); }

std::string rateText(double rate) {
  const double tenths = toTenths(rate);
  // Any rate that rounds to zero shows as NoBoundText; 0.04 does.
  if (tenths == 0) return std::string(NoBoundText);
  // Room for any double's whole digits, its sign and a tenth.
  char buffer[320];
  const char* const end = std::to_chars(buffer, buffer + sizeof buffer, tenths, std::chars_format::fixed, 1).ptr;
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  // For example, 100 formats as "100.0" and shows as "100".
  if (text.ends_with(".0")) text.remove_suffix(2);
  return std::string(text);
}

std::optional<double> rateOfText(std::string_view text) {
  if (text == NoBoundText) return 0.0;
  const std::optional<double> rate = numberIn<double>(text);
  // "inf" parses as a double but is not finite, so it yields nothing. "1." parses as 1.
  if (!rate || !std::isfinite(*rate)) return std::nullopt;
  return toTenths(*rate);
}

}  // namespace drovane
