/*
 * Maps BatchCommands onto control states: input open only when idle, cancel only while running;
 * the status line joins the missing-client and status texts.
 */
#include "ui/batch/batch_view_state.h"

#include "ui/batch/batch_texts.h"

namespace drovane {

BatchViewState viewStateOf(const BatchCommands& commands) {
  const bool running = commands.running();
  return {!running, commands.canStart(), running, commands.canRetryFailed(),
          bothTexts(commands.missingClientText(), commands.statusText())};
}

}  // namespace drovane
