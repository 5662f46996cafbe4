// What the batch window's commands need from the window that shows them.
// Each frontend implements it and reads what it shows from the commands
// (BatchCommands::rows(), progress(), ...) when told that it changed.
#pragma once

#include <cstddef>

namespace drovane {

class BatchView {
 public:
  virtual ~BatchView() = default;

  // The rows are new: a new input was read.
  virtual void rowsReplaced() = 0;
  // Rows first to last (inclusive) show something new.
  virtual void rowsChanged(std::size_t first, std::size_t last) = 0;
  // The found-links text, progress, status line or running state changed.
  virtual void summaryChanged() = 0;
};

}  // namespace drovane
