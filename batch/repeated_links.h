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
//
// Thread safety: none. A batch notes and starts its links on its fetch
// loop's thread, where their reports come too; a repeat of a link still in
// flight waits there as a callback, holding no thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "batch/input_line.h"
#include "batch/link_report.h"
#include "batch/spilled_results.h"
#include "text/fingerprint_set.h"

namespace drovane {

class RepeatedLinks {
 public:
  // Starts a conversion that hands its report to done, exactly once.
  using Convert = std::function<void(ReportDone done)>;

  // Longer lines are no share links anyway: they are always converted.
  static constexpr std::size_t LongestRemembered = 2048;

  // Marks the line as a repeat when its link was met before, and remembers
  // it. Called in input order, before the line is started.
  void note(InputLine& line);

  // Remembers a link converted before this run (a resumed run's kept
  // lines), so that its repeats in this run take `report` and are not
  // fetched. Called before the lines of this run are noted.
  void rememberDone(const InputLine& line, const LinkReport& report);

  // Hands the line's report to done: from `convert` for a line that is no
  // repeat, or a copy of its first occurrence's, once that is settled. done
  // may run inside this call, when the first occurrence's report is kept.
  void start(const InputLine& line, const Convert& convert, ReportDone done);

 private:
  // A repeat waiting for its first occurrence's report.
  struct Waiting {
    std::string input;
    ReportDone done;
  };
  // A link noted but not settled yet.
  struct FirstResult {
    bool claimed = false;  // by the line converting it, so that no other line settles it
    std::vector<Waiting> repeats;
  };

  void startFirst(std::string_view link, const Convert& convert, ReportDone done);
  void settle(const std::string& link, const LinkReport& report);
  void startRepeat(std::string_view link, const InputLine& line, const Convert& convert, ReportDone done);

  FingerprintSet seen_;
  // No more than the batch has in flight, with the repeats waiting for them.
  std::unordered_map<std::string, FirstResult> pending_;
  SpilledResults settled_;
};

}  // namespace drovane
