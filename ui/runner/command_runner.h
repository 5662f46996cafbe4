// Runs the five button commands for one window, the same way in every
// frontend. A frontend calls run() for each click and gives the runner one
// way to run a function on the window's thread; it draws and posts, and
// nothing more.
//
// The copy and help commands run at once, inside run(). A conversion reads
// its input box at once, fetches on a worker of the env's so that the window
// keeps painting, and shows its result on the window's thread through
// showConversionResult. While it fetches the runner is busy and refuses every
// command. The fetch is never waited for: a runner destroyed while busy (the
// window closed during a fetch) drops the result when it comes.
//
// Thread safety: run(), busy() and the destructor are for the window's thread
// only. The fetch thread touches nothing of the runner's but a shared mailbox.
#pragma once

#include <functional>
#include <memory>

#include "env/env.h"
#include "net/page_fetcher.h"
#include "ui/clipboard/clipboard.h"
#include "ui/main/button_commands.h"
#include "ui/main/window_services.h"
#include "ui/runner/window_thread.h"

namespace drovane {

class CommandRunner {
 public:
  // window, clipboard, fetcher and env must outlive the runner; fetcher must
  // also outlive every fetch the runner started. The fetches run on workers
  // that env starts and the runner lets go of: a program joins them through
  // its env (stoppable_env.h) before its fetcher goes.
  CommandRunner(WindowServices& window, Clipboard& clipboard, PageFetcher& fetcher, WindowThread windowThread,
                Env& env);
  ~CommandRunner();
  CommandRunner(const CommandRunner&) = delete;
  CommandRunner& operator=(const CommandRunner&) = delete;

  // Runs the command of a clicked button; false, and nothing happens, while
  // a conversion fetches.
  bool run(ButtonCommand command);

  // True from the start of a conversion until its result has been shown.
  bool busy() const { return busy_; }

 private:
  struct Mailbox;

  void startConversion(const ConversionRoute& route);
  void finishConversion(const ConversionRoute& route, const ConversionResult& result);
  void setBusy(bool busy);

  WindowServices& window_;
  Clipboard& clipboard_;
  PageFetcher& fetcher_;
  WindowThread windowThread_;
  Env& env_;
  std::shared_ptr<Mailbox> mailbox_;
  bool busy_ = false;
};

}  // namespace drovane
