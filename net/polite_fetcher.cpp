#include "net/polite_fetcher.h"

#include "text/ascii_text.h"
#include "net/link_parts.h"

namespace drovane {
namespace {

std::optional<std::string> hostOf(std::string_view url) {
  PreparedLink link = prepareLink(url);
  if (link.failure != FetchFailure::None) return std::nullopt;
  return asciiLowered(link.parts.host);
}

bool asksToSlowDown(long status) { return status == 429 || status == 503; }

}  // namespace

PoliteFetcher::PoliteFetcher(PageFetcher& inner, Politeness politeness, Env& env)
    : inner_(inner), env_(env), politeness_(politeness) {}

void PoliteFetcher::changePoliteness(Politeness politeness) {
  {
    std::lock_guard lock(mutex_);
    politeness_ = politeness;
    for (auto& [name, host] : hosts_) host.pace.changeRate(politeness.rate);
  }
  placeFreed_.notify_all();
}

FetchOutcome PoliteFetcher::fetchInto(std::string_view url, BodyReceiver& receiver) {
  const std::optional<std::string> host = hostOf(url);
  if (!host) return inner_.fetchInto(url, receiver);
  env_.sleepUntil(enter(*host));
  FetchOutcome outcome = inner_.fetchInto(url, receiver);
  leave(*host, outcome);
  return outcome;
}

std::size_t PoliteFetcher::hostsKept() const {
  std::lock_guard lock(mutex_);
  return hosts_.size();
}

HostPace::Clock::time_point PoliteFetcher::enter(const std::string& host) {
  std::unique_lock lock(mutex_);
  Host& entry = hosts_.try_emplace(host, politeness_.rate).first->second;
  ++entry.waiting;
  placeFreed_.wait(lock, [&] { return !politeness_.perHost || entry.inFlight < *politeness_.perHost; });
  --entry.waiting;
  ++entry.inFlight;
  return entry.pace.takeStart(env_.now());
}

void PoliteFetcher::leave(const std::string& host, const FetchOutcome& outcome) {
  {
    std::lock_guard lock(mutex_);
    const auto entry = hosts_.find(host);
    --entry->second.inFlight;
    if (asksToSlowDown(outcome.status)) entry->second.pace.slowDown(env_.now(), outcome.details.retryAfter);
    forgetIfIdle(entry);
  }
  placeFreed_.notify_all();
}

// A host with nothing in flight or waiting, whose pace holds nothing back
// and which never asked to slow down, is as good as new: forgetting it keeps
// the table as small as the hosts in use, however many the batch names.
void PoliteFetcher::forgetIfIdle(std::unordered_map<std::string, Host>::iterator host) {
  const Host& entry = host->second;
  if (entry.inFlight > 0 || entry.waiting > 0 || entry.pace.slowedDown()) return;
  if (entry.pace.holdsBack(env_.now())) return;
  hosts_.erase(host);
}

}  // namespace drovane
