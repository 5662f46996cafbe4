// One input link through the conversion it asks for, with the report the
// tool prints for it.
#pragma once

#include "cli/input_lines.h"
#include "cli/link_report.h"
#include "net/page_fetcher.h"

namespace drovane {

// Auto picks the direction from each link's form.
enum class Mode { Auto, ShortToLong, LongToShort };

// Thread-safe as far as the fetcher is.
LinkReport convertLink(const InputLine& line, Mode mode, PageFetcher& fetcher);

}  // namespace drovane
