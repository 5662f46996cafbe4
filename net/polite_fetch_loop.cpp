#include "net/polite_fetch_loop.h"

#include <optional>
#include <utility>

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

PoliteFetchLoop::PoliteFetchLoop(FetchLoop& inner, Politeness politeness)
    : inner_(inner), politeness_(politeness) {}

void PoliteFetchLoop::startFetch(std::string_view url, BodyReceiver& receiver, FetchDone done) {
  const std::optional<std::string> name = hostOf(url);
  if (!name) return inner_.startFetch(url, receiver, std::move(done));
  Host& host = hosts_.try_emplace(*name, politeness_.rate).first->second;
  Waiting fetch{std::string(url), &receiver, std::move(done)};
  if (!hasPlace(host) || !host.waiting.empty()) {
    host.waiting.push_back(std::move(fetch));
    return;
  }
  begin(*name, host, std::move(fetch));
}

void PoliteFetchLoop::changePoliteness(Politeness politeness) {
  politeness_ = politeness;
  for (auto& [name, host] : hosts_) host.pace.changeRate(politeness.rate);
  for (auto host = hosts_.begin(); host != hosts_.end(); ++host) admitWaiting(host);
}

bool PoliteFetchLoop::hasPlace(const Host& host) const {
  return !politeness_.perHost || host.inFlight < *politeness_.perHost;
}

// The fetch holds its place from now on, while it waits for the start its
// host's pace gives it.
void PoliteFetchLoop::begin(const std::string& name, Host& host, Waiting fetch) {
  ++host.inFlight;
  const Env::TimePoint start = host.pace.takeStart(inner_.now());
  inner_.runAt(start, [this, name, fetch = std::move(fetch)]() mutable {
    inner_.startFetch(fetch.url, *fetch.receiver, [this, name, done = std::move(fetch.done)](FetchOutcome outcome) {
      leave(name, outcome);
      done(std::move(outcome));
    });
  });
}

void PoliteFetchLoop::leave(const std::string& name, const FetchOutcome& outcome) {
  const auto host = hosts_.find(name);
  --host->second.inFlight;
  if (asksToSlowDown(outcome.status)) host->second.pace.slowDown(inner_.now(), outcome.details.retryAfter);
  admitWaiting(host);
  forgetIfIdle(host);
}

void PoliteFetchLoop::admitWaiting(Hosts::iterator host) {
  Host& entry = host->second;
  while (!entry.waiting.empty() && hasPlace(entry)) {
    Waiting fetch = std::move(entry.waiting.front());
    entry.waiting.pop_front();
    begin(host->first, entry, std::move(fetch));
  }
}

// A host with nothing in flight or waiting, whose pace holds nothing back
// and which never asked to slow down, is as good as new: forgetting it keeps
// the table as small as the hosts in use, however many the batch names.
void PoliteFetchLoop::forgetIfIdle(Hosts::iterator host) {
  const Host& entry = host->second;
  if (entry.inFlight > 0 || !entry.waiting.empty() || entry.pace.slowedDown()) return;
  if (entry.pace.holdsBack(inner_.now())) return;
  hosts_.erase(host);
}

}  // namespace drovane
