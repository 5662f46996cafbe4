/*
 * Writes the whole seconds, then any milliseconds as three padded digits with their trailing zeros
 * dropped.
 */
#include "text/seconds_text.h"

namespace drovane {

std::string secondsText(std::chrono::milliseconds length) {
  std::string text = std::to_string(length.count() / 1000);
  const long long thousandths = length.count() % 1000;
  if (thousandths == 0) return text;
  // Adding 1000 pads to three digits: 10 becomes "1010", the substring is "010", and trimming
  // leaves "01".
  std::string fraction = std::to_string(1000 + thousandths).substr(1);
  fraction.erase(fraction.find_last_not_of('0') + 1);
  return text + "." + fraction;
}

}  // namespace drovane
