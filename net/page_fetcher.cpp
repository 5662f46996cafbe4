/*
 * Bridges the two ways of fetching: a whole-page fetcher feeds a receiver in one piece, and a
 * streaming fetcher collects a whole body, each default built on the other's method.
 */
#include "net/page_fetcher.h"

#include <utility>

#include "text/text.h"

namespace drovane {
namespace {

// Keeps every byte of the body. The fetch's own cap bounds it.
class WholeBody : public BodyReceiver {
 public:
  bool receive(std::string_view bytes) override {
    body_.append(bytes);
    return true;
  }
  void restart() override { body_.clear(); }
  Bytes take() { return std::move(body_); }

 private:
  Bytes body_;
};

}  // namespace

FetchOutcome PageFetcher::fetchInto(std::string_view url, BodyReceiver& receiver) {
  FetchOutcome outcome = fetch(url);
  // A receiver that refuses the body marks stoppedEarly; the body is then cleared because a
  // fetchInto outcome carries none.
  outcome.stoppedEarly = !receiver.receive(outcome.body);
  outcome.body.clear();
  return outcome;
}

FetchOutcome StreamingFetcher::fetch(std::string_view url) {
  WholeBody body;
  FetchOutcome outcome = fetchInto(url, body);
  outcome.body = body.take();
  return outcome;
}

}  // namespace drovane
