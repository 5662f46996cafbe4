// One input link through the conversion it asks for, with the report the
// tool prints for it.
#pragma once

#include <functional>
#include <optional>

#include "batch/input_line.h"
#include "batch/link_report.h"
#include "convert/conversion_result.h"
#include "net/fetch_loop.h"

namespace drovane {

// Auto picks the direction from each link's form.
enum class Mode { Auto, ShortToLong, LongToShort };

// One conversion of one link: its report (with attempts 1, or 0 when no
// request went out: an empty, invalid or over-long input), and the failure
// behind it when the page was fetched but did not convert, so that the
// caller can judge whether to try again.
struct LinkAttempt {
  LinkReport report;
  std::optional<Failed> failed;
};

using AttemptDone = std::function<void(LinkAttempt)>;

// On the loop's thread: starts one conversion of line, fetching through
// loop. `done` runs on the loop's thread, exactly once and never inside this
// call, also for a line that needs no fetch.
void startAttempt(const InputLine& line, Mode mode, FetchLoop& loop, AttemptDone done);

}  // namespace drovane
