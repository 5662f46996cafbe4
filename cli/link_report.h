// What the tool says about one input link: converted, or why not.
#pragma once

#include <string>

namespace drovane {

enum class Outcome { Converted, EmptyInput, Failed };

struct LinkReport {
  std::string input;   // the link as given (only a prefix for an over-long line)
  Outcome outcome = Outcome::Failed;
  std::string link;    // the converted link; empty unless Converted
  std::string reason;  // why the link was not converted; empty when it was
  long status = 0;     // HTTP status of the page's final answer; 0 when no answer came
};

}  // namespace drovane
