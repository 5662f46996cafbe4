// Runs a link conversion on a thread of its own, so that the window keeps
// painting while the page is fetched, and hands the result back on the
// window's thread.
//
// One conversion at a time: the window starts none while one runs. The
// thread is detached: a window closed during a fetch does not wait for it.
// The fetcher must outlive every conversion started with it; the program's
// fetcher lives until the process ends, and the process ends at once when the
// window closes during a fetch (see window_program.h).
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "convert/conversion_result.h"
#include "net/page_fetcher.h"
#include "ui/button_commands.h"

namespace drovane {

class BackgroundConversion : public QObject {
  Q_OBJECT

 public:
  using Done = std::function<void(const ConversionResult&)>;

  explicit BackgroundConversion(PageFetcher& fetcher, QObject* parent = nullptr);
  // A conversion still running is abandoned: its result is dropped.
  ~BackgroundConversion() override;

  bool running() const { return running_; }

  // Converts input with convert on another thread; done runs later on this
  // object's thread with the result, after running() has become false.
  // REQUIRES: !running()
  void start(decltype(ConversionRoute::convert) convert, Text input, Done done);

 private:
  struct Mailbox;

  PageFetcher& fetcher_;
  std::shared_ptr<Mailbox> mailbox_;
  bool running_ = false;
};

}  // namespace drovane
