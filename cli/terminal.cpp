/*
 * Decides from terminal status and TERM whether standard error draws the progress line.
 */
#include "cli/terminal.h"

#include <string_view>

namespace drovane {

bool takesProgressLine(bool isTerminal, const char* term) {
  return isTerminal && (term == nullptr || std::string_view(term) != "dumb");
}

}  // namespace drovane
