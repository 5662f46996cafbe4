// The reports of links converted ahead of an earlier, slower one, waiting
// to be handed back in input order, with the memory they hold counted. The
// batch bounds them by bytes rather than by number: a link that stalls then
// holds back only its own line, while the links after it are converted
// until their reports fill the bound.
//
// Not thread-safe.
#pragma once

#include <any>
#include <cstddef>
#include <map>
#include <optional>

#include "batch/link_report.h"

namespace drovane {

// A converted link's report, with the payload that came with the link.
struct FinishedLink {
  LinkReport report;
  std::any payload;
  std::size_t bytes = 0;  // what it holds in the buffer: texts, payload and bookkeeping
};

class ReorderBuffer {
 public:
  explicit ReorderBuffer(std::size_t maxBytes) : maxBytes_(maxBytes) {}

  // Keeps the report of link number `sequence`, whose payload holds
  // payloadBytes beside the std::any itself. Always kept: the bound holds
  // because no link is taken while the buffer is full.
  void put(std::size_t sequence, LinkReport report, std::any payload, std::size_t payloadBytes);

  // The report of link number `sequence`, taken out; nothing while it is
  // not in.
  std::optional<FinishedLink> take(std::size_t sequence);

  bool holds(std::size_t sequence) const { return waiting_.contains(sequence); }
  // The reports reach the bound: no link is to be taken until some go.
  bool full() const { return bytes_ >= maxBytes_; }

 private:
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  std::map<std::size_t, FinishedLink> waiting_;  // by sequence
};

}  // namespace drovane
