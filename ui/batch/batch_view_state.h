// Which of the batch window's controls take their user's actions, and what
// its status line says, from where its commands stand: the same in every
// frontend, which only applies it.
#pragma once

#include <string>

#include "ui/batch/batch_commands.h"

namespace drovane {

struct BatchViewState {
  bool inputOpen = false;  // the text box, Open file and the settings: not during a run
  bool startEnabled = false;
  bool cancelEnabled = false;
  bool retryFailedEnabled = false;
  // Why no link can be converted, when the HTTP client is missing, then
  // what the last copy or save did. GBK; a frontend shows as much as fits
  // its width and the whole as the line's tip.
  std::string status;
};

BatchViewState viewStateOf(const BatchCommands& commands);

}  // namespace drovane
