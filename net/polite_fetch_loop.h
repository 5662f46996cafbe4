// Politeness towards each host a batch fetches from, on a fetch loop: a
// FetchLoop in front of another that keeps at most `perHost` fetches in
// flight to any one host and starts at most `rate` fetches a second to it,
// and slows a host down for the rest of the run once it answers 429 or 503
// (see host_pace.h). Hosts are told apart by name, without regard to ASCII
// case; a link whose host cannot be read goes through unchecked (its fetch
// fails at once).
//
// Fetches wait in a queue of their host, and at most `inFlight` of them are
// on their way at once, to all hosts together. A place that comes free goes
// to the hosts that may start a fetch now, in turn: a host held back by its
// pace, its bound or a Retry-After holds no place, so that a host that
// pushes back, or is slow, holds back only its own links. A host waiting for
// its pace is one timer of the loop, never a thread.
//
// One loop may serve run after run, even while a stopped run's fetches are
// still in flight, so that a host never sees more than its bound. Timers
// and fetches still under way when the loop goes keep its schedule alive.
#pragma once

#include <memory>

#include "net/fetch_loop.h"
#include "net/politeness.h"

namespace drovane {

class PoliteFetchLoop final : public FetchLoop {
 public:
  // inner must outlive this loop and everything started on it.
  PoliteFetchLoop(FetchLoop& inner, Politeness politeness);

  Env::TimePoint now() override { return inner_.now(); }
  void post(Task task) override { inner_.post(std::move(task)); }
  void runAt(Env::TimePoint when, Task task) override { inner_.runAt(when, std::move(task)); }
  // Queues the fetch for its host's turn; it starts on the inner loop then.
  void startFetch(std::string_view url, BodyReceiver& receiver, FetchDone done) override;
  // The fetches waiting for their turn end too, and none is let out after.
  void stop() override;
  std::optional<MissingClient> missingClient() override { return inner_.missingClient(); }

  // On the loop's thread: new limits for the fetches that start from now on,
  // those already waiting for a place included; the fetches in flight still
  // count towards each bound, and a host that asked to slow down stays
  // slowed.
  void changePoliteness(Politeness politeness);

  // On the loop's thread: how many hosts are remembered: those with fetches
  // in flight or waiting, held back by their pace, or slowed down.
  std::size_t hostsKept() const;

 private:
  class Schedule;

  FetchLoop& inner_;
  std::shared_ptr<Schedule> schedule_;
};

}  // namespace drovane
