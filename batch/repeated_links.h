// A link met again in one run is fetched only once: every later line with
// the same link (the same text once spaces around it are trimmed) gets the
// result of the first, in its own place, as a repeat that made no attempt.
// Only the most recent distinct links are remembered, so that memory stays
// the same for a batch of any length; a link met again after that many
// others is fetched again.
#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "batch/input_line.h"
#include "batch/link_report.h"

namespace drovane {

class RepeatedLinks {
 public:
  // Each remembered link with its result takes some 850 bytes, so 10,000 of
  // them grew a batch's memory by 8 MiB; lines that repeat a link mostly come
  // close together.
  static constexpr std::size_t DefaultRemembered = 2048;
  // Longer lines are no share links anyway: they are always converted.
  static constexpr std::size_t LongestRemembered = 2048;

  explicit RepeatedLinks(std::size_t remembered = DefaultRemembered) : remembered_(remembered) {}

  // Marks the line as a repeat when its link is remembered, and remembers
  // it. Called in input order, before the line is converted.
  void note(InputLine& line);

  // The line's report: from `convert` for a line that is no repeat, or a copy
  // of its first occurrence's, waiting for that when it is still being
  // converted. Called by the workers concurrently.
  LinkReport reportFor(const InputLine& line, const std::function<LinkReport()>& convert);

 private:
  struct FirstResult {
    std::promise<LinkReport> promise;
    std::shared_future<LinkReport> report = promise.get_future().share();
  };
  struct Entry {
    std::list<std::string>::iterator recency;
    std::shared_ptr<FirstResult> result;
  };

  std::shared_ptr<FirstResult> resultOf(std::string_view link);
  void forgetOldest();

  const std::size_t remembered_;
  std::mutex mutex_;
  std::list<std::string> recency_;  // most recently met first
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace drovane
