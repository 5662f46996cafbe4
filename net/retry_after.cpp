#include "net/retry_after.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

#include "text/ascii_text.h"

namespace drovane {
namespace {

constexpr std::array<std::string_view, 12> MonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The number that text holds from its first byte to its last; nullopt for
// anything else. A number too large for 64 bits is taken as the largest that
// fits: a server that asks for a wait that long asks for the longest wait
// the program grants, not for none.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text.front() == '-' || end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) return std::numeric_limits<std::int64_t>::max();
  if (error != std::errc()) return std::nullopt;
  return value;
}

std::optional<unsigned> monthNumber(std::string_view name) {
  for (std::size_t i = 0; i < MonthNames.size(); ++i) {
    if (MonthNames[i] == name) return static_cast<unsigned>(i + 1);
  }
  return std::nullopt;
}

// "Sun, 06 Nov 1994 08:49:37 GMT": fixed positions, the weekday unchecked.
std::optional<std::chrono::sys_seconds> httpDate(std::string_view text) {
  if (text.size() != 29 || text.substr(3, 2) != ", " || text.substr(25) != " GMT" || text[7] != ' ' ||
      text[11] != ' ' || text[16] != ' ' || text[19] != ':' || text[22] != ':') {
    return std::nullopt;
  }
  const auto day = wholeNumber(text.substr(5, 2));
  const auto month = monthNumber(text.substr(8, 3));
  const auto year = wholeNumber(text.substr(12, 4));
  const auto hours = wholeNumber(text.substr(17, 2));
  const auto minutes = wholeNumber(text.substr(20, 2));
  const auto seconds = wholeNumber(text.substr(23, 2));
  if (!day || !month || !year || !hours || !minutes || !seconds || *hours > 23 || *minutes > 59 || *seconds > 60) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(*year)), std::chrono::month(*month),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days(date) + std::chrono::hours(*hours) + std::chrono::minutes(*minutes) +
         std::chrono::seconds(*seconds);
}

}  // namespace

std::optional<std::chrono::seconds> retryAfterFromText(std::string_view text,
                                                       std::chrono::system_clock::time_point now) {
  text = trimAsciiBlanks(text);
  if (const std::optional<std::int64_t> seconds = wholeNumber(text)) return std::chrono::seconds(*seconds);
  const std::optional<std::chrono::sys_seconds> date = httpDate(text);
  if (!date) return std::nullopt;
  // In whole seconds: a date thousands of years ahead, counted in the
  // clock's own nanoseconds, would not fit in 64 bits.
  return std::max(*date - std::chrono::floor<std::chrono::seconds>(now), std::chrono::seconds(0));
}

std::chrono::seconds cappedRetryAfter(std::chrono::seconds retryAfter) {
  return std::clamp(retryAfter, std::chrono::seconds(0), MaxRetryAfter);
}

}  // namespace drovane
