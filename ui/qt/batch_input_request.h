// What the main window hands on to the batch window: text with links in
// it, or a file to read them from.
#pragma once

#include <QString>

namespace drovane {

struct BatchInputRequest {
  QString text;
  QString file;  // taken before text when both are given
};

}  // namespace drovane
