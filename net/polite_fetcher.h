// Politeness towards each host a batch fetches from: a PageFetcher in front
// of another that keeps at most `perHost` fetches in flight to any one host
// and starts at most `rate` fetches a second to it, and slows a host down
// for the rest of the run once it answers 429 or 503 (see host_pace.h).
// Hosts are told apart by name, without regard to ASCII case; a link whose
// host cannot be read goes through unchecked (its fetch fails at once).
// One fetcher may serve run after run, even while a stopped run's fetches
// are still in flight, so that a host never sees more than its bound.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "env/env.h"
#include "net/host_pace.h"
#include "net/page_fetcher.h"
#include "net/politeness.h"

namespace drovane {

class PoliteFetcher : public StreamingFetcher {
 public:
  // Reads the time from env and waits for a host's turn through it.
  PoliteFetcher(PageFetcher& inner, Politeness politeness, Env& env);

  // Waits for the host's turn, then fetches, handing the body on as it
  // arrives. Thread-safe.
  FetchOutcome fetchInto(std::string_view url, BodyReceiver& receiver) override;

  // Takes new limits for the fetches that start from now on, those already
  // waiting for a place included; the fetches in flight still count towards
  // each host's bound, and a host that asked to slow down stays slowed.
  // Thread-safe.
  void changePoliteness(Politeness politeness);

  // How many hosts are remembered: those with fetches in flight or waiting,
  // held back by their pace, or slowed down.
  std::size_t hostsKept() const;

 private:
  struct Host {
    explicit Host(std::optional<double> rate) : pace(rate) {}
    HostPace pace;
    int inFlight = 0;
    int waiting = 0;
  };

  // The time the fetch may start, once it holds a place among the host's
  // fetches in flight.
  HostPace::Clock::time_point enter(const std::string& host);
  void leave(const std::string& host, const FetchOutcome& outcome);
  void forgetIfIdle(std::unordered_map<std::string, Host>::iterator host);

  PageFetcher& inner_;
  Env& env_;
  mutable std::mutex mutex_;  // guards what follows
  Politeness politeness_;
  std::condition_variable placeFreed_;
  std::unordered_map<std::string, Host> hosts_;
};

}  // namespace drovane
