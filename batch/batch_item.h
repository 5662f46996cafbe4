// A link of a batch with what rides along with it: the CSV record it stands
// in, a window's table row. The batch hands the payload back beside the
// link's report, moved from place to place, never copied or looked into.
#pragma once

#include <any>
#include <cstddef>

#include "batch/input_line.h"

namespace drovane {

struct BatchItem {
  InputLine line;
  std::any payload{};
  // What the payload holds beyond the std::any itself (a record's texts), as
  // the batch counts the memory of the reports it holds back.
  std::size_t payloadBytes = 0;
};

}  // namespace drovane
