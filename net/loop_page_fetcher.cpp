#include "net/loop_page_fetcher.h"

#include <future>
#include <memory>
#include <string>
#include <utility>

namespace drovane {

// The promise is held by the `done` too, so that it lives until the loop's
// thread has quite finished setting it, after this thread has woken.
FetchOutcome LoopPageFetcher::fetchInto(std::string_view url, BodyReceiver& receiver) {
  auto outcome = std::make_shared<std::promise<FetchOutcome>>();
  std::future<FetchOutcome> arrived = outcome->get_future();
  loop_.post([this, link = std::string(url), &receiver, outcome] {
    loop_.startFetch(link, receiver, [outcome](FetchOutcome done) { outcome->set_value(std::move(done)); });
  });
  return arrived.get();
}

}  // namespace drovane
