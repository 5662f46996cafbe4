#include "ui/runner/command_runner.h"

#include <mutex>
#include <utility>

namespace drovane {

// Where a finished fetch delivers its result. The runner leaves it when it
// goes, under the lock, so a late result finds no one and is dropped.
struct CommandRunner::Mailbox {
  std::mutex mutex;
  CommandRunner* runner = nullptr;

  CommandRunner* receiver() {
    std::lock_guard lock(mutex);
    return runner;
  }
};

CommandRunner::CommandRunner(WindowServices& window, Clipboard& clipboard, PageFetcher& fetcher,
                             WindowThread windowThread, Env& env)
    : window_(window),
      clipboard_(clipboard),
      fetcher_(fetcher),
      windowThread_(std::move(windowThread)),
      env_(env),
      mailbox_(std::make_shared<Mailbox>()) {
  mailbox_->runner = this;
}

CommandRunner::~CommandRunner() {
  std::lock_guard lock(mailbox_->mutex);
  mailbox_->runner = nullptr;
}

bool CommandRunner::run(ButtonCommand command) {
  if (busy_) return false;
  switch (command) {
    case ButtonCommand::ShortToLong:
      startConversion(ShortToLongRoute);
      break;
    case ButtonCommand::LongToShort:
      startConversion(LongToShortRoute);
      break;
    case ButtonCommand::CopyShortLink:
      copyShortLink(window_, clipboard_);
      break;
    case ButtonCommand::CopyLongLink:
      copyLongLink(window_, clipboard_);
      break;
    case ButtonCommand::ShowHelp:
      showHelp(window_);
      break;
  }
  return true;
}

// The input is read here, on the window's thread; the fetch thread gets its
// own copy, the route (a constant) and the shared mailbox, nothing else. The
// result is posted while the lock is held, so the runner, and with it the
// frontend's post, cannot go in between. An input that could not be read, or
// a fetch that found no thread to run on, fails at once, as a link that names
// no share does.
void CommandRunner::startConversion(const ConversionRoute& route) {
  std::optional<Text> input = window_.readBoxText(route.input);
  if (!input) {
    showConversionResult(window_, route, Failed{});
    return;
  }
  setBusy(true);
  Worker worker = env_.startWorker([mailbox = mailbox_, &fetcher = fetcher_, &route, input = std::move(*input)] {
    ConversionResult result = route.convert(input, fetcher);
    std::lock_guard lock(mailbox->mutex);
    if (mailbox->runner == nullptr) return;
    mailbox->runner->windowThread_.post([mailbox, &route, result = std::move(result)] {
      if (CommandRunner* runner = mailbox->receiver()) runner->finishConversion(route, result);
    });
  });
  if (worker.started()) {
    worker.letGo();
  } else {
    finishConversion(route, Failed{});
  }
}

void CommandRunner::finishConversion(const ConversionRoute& route, const ConversionResult& result) {
  setBusy(false);
  showConversionResult(window_, route, result);
}

void CommandRunner::setBusy(bool busy) {
  busy_ = busy;
  if (windowThread_.busyChanged) windowThread_.busyChanged(busy);
}

}  // namespace drovane
