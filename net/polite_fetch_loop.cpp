#include "net/polite_fetch_loop.h"

#include <atomic>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "net/host_pace.h"
#include "net/link_parts.h"
#include "text/ascii_text.h"

namespace drovane {
namespace {

std::optional<std::string> hostOf(std::string_view url) {
  PreparedLink link = prepareLink(url);
  if (link.failure != FetchFailure::None) return std::nullopt;
  return asciiLowered(link.parts.host);
}

bool asksToSlowDown(long status) { return status == 429 || status == 503; }

}  // namespace

// The hosts, their queues and the turns among them. Lives on the loop's
// thread; each timer and fetch it starts holds it.
class PoliteFetchLoop::Schedule : public std::enable_shared_from_this<Schedule> {
 public:
  struct Waiting {
    std::string url;
    BodyReceiver* receiver;
    FetchDone done;
  };

  Schedule(FetchLoop& inner, Politeness politeness) : inner_(inner), politeness_(politeness) {}

  void add(const std::string& name, Waiting fetch) {
    if (stopped_) return failLater(std::move(fetch.done));
    const auto host = hosts_.try_emplace(name, politeness_.rate).first;
    host->second.waiting.push_back(std::move(fetch));
    offerTurn(host);
    letOut();
  }

  void changePoliteness(Politeness politeness) {
    politeness_ = politeness;
    for (auto host = hosts_.begin(); host != hosts_.end(); ++host) {
      host->second.pace.changeRate(politeness.rate);
      offerTurn(host);
    }
    letOut();
  }

  std::size_t hostsKept() const { return hosts_.size(); }

  // From any thread: no fetch is let out from now on, and those waiting end
  // on the loop's thread.
  void stop() {
    stopped_ = true;
    inner_.post([self = shared_from_this()] { self->endWaiting(); });
  }

 private:
  struct Host {
    explicit Host(std::optional<double> rate) : pace(rate) {}
    HostPace pace;
    int inFlight = 0;
    std::deque<Waiting> waiting;
    bool inTurn = false;  // among turns_
    bool wakeSet = false;  // a timer offers the host a turn once its pace lets it start
  };
  using Hosts = std::unordered_map<std::string, Host>;

  bool hasPlace(const Host& host) const { return !politeness_.perHost || host.inFlight < *politeness_.perHost; }
  bool hasRoom() const { return !politeness_.inFlight || inFlight_ < *politeness_.inFlight; }
  bool mayStart(const Host& host) { return !host.waiting.empty() && hasPlace(host) && !host.pace.holdsBack(inner_.now()); }

  // A host with a fetch waiting and a place for it joins the turns; one that
  // its pace holds back is woken when the pace lets it start.
  void offerTurn(Hosts::iterator host) {
    Host& entry = host->second;
    if (entry.inTurn || entry.waiting.empty() || !hasPlace(entry)) return;
    if (entry.pace.holdsBack(inner_.now())) return wakeWhenDue(host);
    entry.inTurn = true;
    turns_.push_back(host->first);
  }

  void wakeWhenDue(Hosts::iterator host) {
    if (std::exchange(host->second.wakeSet, true)) return;
    inner_.runAt(host->second.pace.nextStart(), [self = shared_from_this(), name = host->first] { self->wake(name); });
  }

  void wake(const std::string& name) {
    const auto host = hosts_.find(name);
    if (host == hosts_.end()) return;
    host->second.wakeSet = false;
    offerTurn(host);
    letOut();
    forgetIfIdle(host);
  }

  // Each free place goes to the next host in turn, which then goes to the
  // back of the turns if it may start another.
  void letOut() {
    while (!stopped_ && hasRoom() && !turns_.empty()) {
      const auto host = hosts_.find(turns_.front());
      turns_.pop_front();
      host->second.inTurn = false;
      if (mayStart(host->second)) begin(host);
      offerTurn(host);
    }
  }

  void begin(Hosts::iterator host) {
    Host& entry = host->second;
    Waiting fetch = std::move(entry.waiting.front());
    entry.waiting.pop_front();
    ++entry.inFlight;
    ++inFlight_;
    entry.pace.takeStart(inner_.now());
    inner_.startFetch(fetch.url, *fetch.receiver,
                      [self = shared_from_this(), name = host->first, done = std::move(fetch.done)](FetchOutcome outcome) {
                        self->leave(name, outcome);
                        done(std::move(outcome));
                      });
  }

  void leave(const std::string& name, const FetchOutcome& outcome) {
    --inFlight_;
    const auto host = hosts_.find(name);
    --host->second.inFlight;
    if (asksToSlowDown(outcome.status)) host->second.pace.slowDown(inner_.now(), outcome.details.retryAfter);
    offerTurn(host);
    letOut();
    forgetIfIdle(host);
  }

  // Taken out of every queue first: a `done` may start another fetch.
  void endWaiting() {
    std::vector<FetchDone> ended;
    for (auto& [name, host] : hosts_) {
      for (Waiting& fetch : host.waiting) ended.push_back(std::move(fetch.done));
      host.waiting.clear();
      host.inTurn = false;
    }
    turns_.clear();
    for (FetchDone& done : ended) done(stoppedOutcome());
  }

  void failLater(FetchDone done) {
    inner_.post([done = std::move(done)] { done(stoppedOutcome()); });
  }

  static FetchOutcome stoppedOutcome() { return FetchOutcome{{}, FetchFailure::Stopped, 0}; }

  // A host with nothing in flight or waiting, whose pace holds nothing back
  // and which never asked to slow down, is as good as new: forgetting it keeps
  // the table as small as the hosts in use, however many the batch names.
  void forgetIfIdle(Hosts::iterator host) {
    const Host& entry = host->second;
    if (entry.inFlight > 0 || !entry.waiting.empty() || entry.wakeSet || entry.pace.slowedDown()) return;
    if (entry.pace.holdsBack(inner_.now())) return;
    hosts_.erase(host);
  }

  FetchLoop& inner_;
  Politeness politeness_;
  Hosts hosts_;
  std::deque<std::string> turns_;  // the hosts that may start a fetch, in the order of their turns
  int inFlight_ = 0;  // fetches started on the inner loop and not done
  std::atomic<bool> stopped_ = false;
};

PoliteFetchLoop::PoliteFetchLoop(FetchLoop& inner, Politeness politeness)
    : inner_(inner), schedule_(std::make_shared<Schedule>(inner, politeness)) {}

void PoliteFetchLoop::startFetch(std::string_view url, BodyReceiver& receiver, FetchDone done) {
  const std::optional<std::string> name = hostOf(url);
  if (!name) return inner_.startFetch(url, receiver, std::move(done));
  schedule_->add(*name, {std::string(url), &receiver, std::move(done)});
}

void PoliteFetchLoop::stop() {
  schedule_->stop();
  inner_.stop();
}

void PoliteFetchLoop::changePoliteness(Politeness politeness) { schedule_->changePoliteness(politeness); }

std::size_t PoliteFetchLoop::hostsKept() const { return schedule_->hostsKept(); }

}  // namespace drovane
