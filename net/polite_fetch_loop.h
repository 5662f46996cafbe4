// Politeness towards each host a batch fetches from, on a fetch loop: a
// FetchLoop in front of another that keeps at most `perHost` fetches in
// flight to any one host and starts at most `rate` fetches a second to it,
// and slows a host down for the rest of the run once it answers 429 or 503
// (see host_pace.h). A fetch waiting for its host's turn is a queue entry or
// a timer of the loop, never a thread. Hosts are told apart by name, without
// regard to ASCII case; a link whose host cannot be read goes through
// unchecked (its fetch fails at once).
//
// One loop may serve run after run, even while a stopped run's fetches are
// still in flight, so that a host never sees more than its bound.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>

#include "net/fetch_loop.h"
#include "net/host_pace.h"
#include "net/politeness.h"

namespace drovane {

class PoliteFetchLoop final : public FetchLoop {
 public:
  // inner must outlive this loop.
  PoliteFetchLoop(FetchLoop& inner, Politeness politeness);

  Env::TimePoint now() override { return inner_.now(); }
  void post(Task task) override { inner_.post(std::move(task)); }
  void runAt(Env::TimePoint when, Task task) override { inner_.runAt(when, std::move(task)); }
  // Waits for the host's turn, then starts the fetch on the inner loop.
  void startFetch(std::string_view url, BodyReceiver& receiver, FetchDone done) override;
  void stop() override { inner_.stop(); }
  std::optional<MissingClient> missingClient() override { return inner_.missingClient(); }

  // On the loop's thread: new limits for the fetches that start from now on,
  // those already waiting for a place included; the fetches in flight still
  // count towards each host's bound, and a host that asked to slow down
  // stays slowed.
  void changePoliteness(Politeness politeness);

  // On the loop's thread: how many hosts are remembered: those with fetches
  // in flight or waiting, held back by their pace, or slowed down.
  std::size_t hostsKept() const { return hosts_.size(); }

 private:
  struct Waiting {
    std::string url;
    BodyReceiver* receiver;
    FetchDone done;
  };
  struct Host {
    explicit Host(std::optional<double> rate) : pace(rate) {}
    HostPace pace;
    int inFlight = 0;
    std::deque<Waiting> waiting;
  };
  using Hosts = std::unordered_map<std::string, Host>;

  bool hasPlace(const Host& host) const;
  void begin(const std::string& name, Host& host, Waiting fetch);
  void leave(const std::string& name, const FetchOutcome& outcome);
  void admitWaiting(Hosts::iterator host);
  void forgetIfIdle(Hosts::iterator host);

  FetchLoop& inner_;
  Politeness politeness_;
  Hosts hosts_;
};

}  // namespace drovane
