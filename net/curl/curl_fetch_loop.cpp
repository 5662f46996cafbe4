#include "net/curl/curl_fetch_loop.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "net/link_parts.h"

namespace drovane {
namespace {

using std::chrono::milliseconds;

// While transfers run, libcurl is called at least this often: each
// transfer's check for a silent server runs in its progress callback.
constexpr milliseconds CheckInterval{1'000};
// With no transfer and no timer, the longest wait; a post ends it anyway.
constexpr milliseconds LongestWait{60'000};

void complete(std::vector<FetchCompletion> completions) {
  for (FetchCompletion& completion : completions) completion.done(std::move(completion.outcome));
}

}  // namespace

CurlFetchLoop::CurlFetchLoop(FetchSettings settings, TrustStoreLoader loader)
    : settings_(std::move(settings)), trust_(trustLocationFor(settings_.caFile), loader) {}

std::unique_ptr<CurlFetchLoop> CurlFetchLoop::open(FetchSettings settings, TrustStoreLoader loader) {
  std::unique_ptr<CurlFetchLoop> loop(new CurlFetchLoop(std::move(settings), loader));
  if (!loop->global_.started()) return nullptr;
  loop->share_ = makeClientShare();
  loop->multi_.reset(curl_multi_init());
  if (!loop->share_ || !loop->multi_) return nullptr;
  loop->transfers_.emplace(loop->multi_.get(), loop->share_.get(), loop->settings_, loop->trust_);
  loop->thread_ = std::thread(&CurlFetchLoop::run, loop.get());
  return loop;
}

CurlFetchLoop::~CurlFetchLoop() {
  closing_ = true;
  stop();
  if (thread_.joinable()) thread_.join();
}

// Only the post that finds no task waiting wakes the loop: one that finds
// some comes before the loop has taken them, and the wake that came with
// the first of them still stands.
void CurlFetchLoop::post(Task task) {
  bool wasEmpty = false;
  {
    std::lock_guard lock(postedMutex_);
    wasEmpty = posted_.empty();
    posted_.push_back(std::move(task));
  }
  if (wasEmpty) curl_multi_wakeup(multi_.get());
}

void CurlFetchLoop::runAt(Env::TimePoint when, Task task) { timers_.add(when, std::move(task)); }

void CurlFetchLoop::startFetch(std::string_view url, BodyReceiver& receiver, FetchDone done) {
  const PreparedLink link = prepareLink(url);
  if (link.failure != FetchFailure::None) return completeLater({std::move(done), FetchOutcome{{}, link.failure, 0}});
  if (stopping_) return completeLater({std::move(done), FetchOutcome{{}, FetchFailure::Stopped, 0}});
  if (std::optional<FetchCompletion> refused = transfers_->start(link.parts, receiver, std::move(done))) {
    completeLater(std::move(*refused));
  }
}

void CurlFetchLoop::completeLater(FetchCompletion completion) {
  post([completion = std::move(completion)]() mutable { completion.done(std::move(completion.outcome)); });
}

void CurlFetchLoop::stop() {
  stopping_ = true;
  if (multi_) curl_multi_wakeup(multi_.get());
}

// Once closing, the transfers in flight end as a stop ends them, and the
// tasks posted meanwhile run, until those they post in turn run out.
void CurlFetchLoop::run() {
  pthread_setname_np(pthread_self(), "fetch loop");  // as profilers and debuggers list it
  while (!closing_) {
    runRound();
    curl_multi_poll(multi_.get(), nullptr, 0, pollTimeout(), nullptr);
  }
  complete(transfers_->endAll());
  while (runPosted()) {
  }
}

// The transfers go last, so that those the tasks and timers started begin
// at once, and the dones of those that ended run before the next wait.
void CurlFetchLoop::runRound() {
  runPosted();
  for (Task& task : timers_.takeDue(now())) task();
  if (stopping_) complete(transfers_->endAll());
  int running = 0;
  curl_multi_perform(multi_.get(), &running);
  complete(transfers_->takeFinished());
}

bool CurlFetchLoop::runPosted() {
  std::vector<Task> tasks;
  {
    std::lock_guard lock(postedMutex_);
    tasks.swap(posted_);
  }
  for (Task& task : tasks) task();
  return !tasks.empty();
}

// The earliest of libcurl's own time-out, the next timer and, while
// transfers run, the next idle check, in whole milliseconds rounded up, so
// that a timer never wakes the loop before it is due.
int CurlFetchLoop::pollTimeout() const {
  milliseconds wait = transfers_->empty() ? LongestWait : CheckInterval;
  long libcurlWait = -1;
  if (curl_multi_timeout(multi_.get(), &libcurlWait) == CURLM_OK && libcurlWait >= 0) {
    wait = std::min(wait, milliseconds(libcurlWait));
  }
  if (const std::optional<Env::TimePoint> due = timers_.nextDue()) {
    const auto untilDue = std::chrono::ceil<milliseconds>(*due - Env::Clock::now());
    wait = std::clamp(untilDue, milliseconds(0), wait);
  }
  return static_cast<int>(wait.count());
}

}  // namespace drovane
