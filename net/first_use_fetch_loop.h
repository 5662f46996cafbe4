// A fetch loop made when it is first used, so that a program which may never
// run a batch starts without what the loop needs (libcurl and the libraries
// it pulls in, in the window's case). The first call that reaches the loop
// makes it, from whichever thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "net/fetch_loop.h"

namespace drovane {

class FirstUseFetchLoop final : public FetchLoop {
 public:
  using Open = std::function<std::unique_ptr<FetchLoop>()>;

  // open must give a loop.
  explicit FirstUseFetchLoop(Open open) : open_(std::move(open)) {}

  // Only on the loop's thread, which the loop's first use started.
  Env::TimePoint now() override { return opened().now(); }
  void post(Task task) override { opened().post(std::move(task)); }
  void runAt(Env::TimePoint when, Task task) override { opened().runAt(when, std::move(task)); }
  void startFetch(std::string_view url, BodyReceiver& receiver, FetchDone done) override {
    opened().startFetch(url, receiver, std::move(done));
  }
  // A loop never used is not made for this; one made later is stopped at once.
  void stop() override;
  std::optional<MissingClient> missingClient() override { return opened().missingClient(); }

 private:
  FetchLoop& opened();

  const Open open_;
  std::mutex mutex_;  // guards what follows
  std::unique_ptr<FetchLoop> loop_;
  bool stopped_ = false;
};

}  // namespace drovane
