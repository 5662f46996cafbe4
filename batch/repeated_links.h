// A link met again in one run is fetched only once: every later line with
// the same link (the same text once spaces around it are trimmed) gets the
// result of the first, in its own place, as a repeat that made no attempt.
//
// Every distinct link is remembered by its fingerprint (fingerprint_set.h),
// and its result, once settled, in a temporary file (spilled_results.h), so
// that a repeat is found however many other links stand between, while a
// run of a million distinct links holds 32 to 64 bytes of memory for each.
// Past FingerprintSet::MaxCount links, or when the file cannot be used, a
// link met again is fetched again.
#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "batch/input_line.h"
#include "batch/link_report.h"
#include "batch/spilled_results.h"
#include "text/fingerprint_set.h"

namespace drovane {

class RepeatedLinks {
 public:
  // Longer lines are no share links anyway: they are always converted.
  static constexpr std::size_t LongestRemembered = 2048;

  // Marks the line as a repeat when its link was met before, and remembers
  // it. Called in input order, before the line is converted.
  void note(InputLine& line);

  // Remembers a link converted before this run (a resumed run's kept
  // lines), so that its repeats in this run take `report` and are not
  // fetched. Called before the lines of this run are noted.
  void rememberDone(const InputLine& line, const LinkReport& report);

  // The line's report: from `convert` for a line that is no repeat, or a copy
  // of its first occurrence's, waiting for that when it is still being
  // converted. Called by the workers concurrently.
  LinkReport reportFor(const InputLine& line, const std::function<LinkReport()>& convert);

 private:
  // The first occurrence's report while it is being converted, for the
  // repeats that wait for it; let go once the result is settled.
  struct FirstResult {
    std::promise<LinkReport> promise;
    std::shared_future<LinkReport> report = promise.get_future().share();
    bool claimed = false;  // by the line converting it, so that no other line sets it
  };

  std::shared_ptr<FirstResult> claim(std::string_view link);
  LinkReport convertFirst(std::string_view link, const std::shared_ptr<FirstResult>& first,
                          const std::function<LinkReport()>& convert);
  void settle(std::string_view link, const std::shared_ptr<FirstResult>& first, const LinkReport& report);
  LinkReport repeatOf(std::string_view link, const InputLine& line, const std::function<LinkReport()>& convert);

  std::mutex mutex_;
  FingerprintSet seen_;
  // Links noted but not settled yet: no more than the batch has in flight.
  std::unordered_map<std::string, std::shared_ptr<FirstResult>> pending_;
  SpilledResults settled_;
};

}  // namespace drovane
