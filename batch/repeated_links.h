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
#include <string_view>
#include <unordered_set>

#include "batch/input_line.h"
#include "batch/link_report.h"
#include "batch/remembered_link.h"

namespace drovane {

class RepeatedLinks {
 public:
  // Some 260 bytes each with a link and its result of about 60 bytes, so that
  // the links a long batch remembers beyond those of a short one stay within
  // the 2 MiB it may grow by; lines that repeat a link mostly come close
  // together.
  static constexpr std::size_t DefaultRemembered = 4096;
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
  // The first occurrence's report while it is being converted, for the
  // repeats that wait for it; let go once the link is settled.
  struct FirstResult {
    std::promise<LinkReport> promise;
    std::shared_future<LinkReport> report = promise.get_future().share();
    bool claimed = false;  // by the line converting it, so that no other line sets it
  };
  struct Entry {
    explicit Entry(std::string_view link) : remembered(link) {}
    RememberedLink remembered;
    std::shared_ptr<FirstResult> pending = std::make_shared<FirstResult>();  // null once settled
  };
  using Recency = std::list<Entry>;  // most recently met first

  // The index finds an entry by its link's text, kept only in the entry.
  static std::string_view linkOf(std::string_view link) { return link; }
  static std::string_view linkOf(Recency::iterator entry) { return entry->remembered.link(); }
  struct LinkHash {
    using is_transparent = void;
    template <typename Key>
    std::size_t operator()(const Key& key) const {
      return std::hash<std::string_view>{}(linkOf(key));
    }
  };
  struct SameLink {
    using is_transparent = void;
    template <typename Left, typename Right>
    bool operator()(const Left& left, const Right& right) const {
      return linkOf(left) == linkOf(right);
    }
  };

  std::shared_ptr<FirstResult> claim(std::string_view link);
  LinkReport convertFirst(std::string_view link, const std::shared_ptr<FirstResult>& first,
                          const std::function<LinkReport()>& convert);
  void settle(std::string_view link, const std::shared_ptr<FirstResult>& first, const LinkReport& report);
  LinkReport repeatOf(std::string_view link, const InputLine& line, const std::function<LinkReport()>& convert);
  void forgetOldest();

  const std::size_t remembered_;
  std::mutex mutex_;
  Recency recency_;
  std::unordered_set<Recency::iterator, LinkHash, SameLink> index_;
};

}  // namespace drovane
