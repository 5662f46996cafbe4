// What the tool says about one input link: converted, or why not.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "batch/reason_code.h"

namespace drovane {

enum class Outcome { Converted, EmptyInput, Failed };

struct LinkReport {
  std::string input;   // the link as given (only a prefix for an over-long line)
  Outcome outcome = Outcome::Failed;
  std::string link;    // the converted link; empty unless Converted
  std::string reason;  // why the link was not converted, in English; empty when it was
  long status = 0;     // HTTP status of the page's final answer; 0 when no answer came
  int attempts = 1;    // requests sent for it, retries included; 0 when none was
  bool repeat = false;  // an earlier line's result for the same link, not fetched again (attempts 0)
  ReasonCode code = ReasonCode::None;  // the reason as a code; None when converted
  std::string peer{};  // "host:port" a failed fetch could not get past; empty when none was named
  std::string extractionCode{};  // the code posted with the input link (see InputLine); empty when none
};

// Where a link's report goes once it is settled.
using ReportDone = std::function<void(LinkReport)>;

// "converted", "empty_input" or "failed", as scripts read it.
constexpr std::string_view outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Converted: return "converted";
    case Outcome::EmptyInput: return "empty_input";
    case Outcome::Failed: return "failed";
  }
  return "failed";
}

}  // namespace drovane
