/*
 * Keeps finished reports in a map by sequence, beside a running byte total: put adds each entry's
 * counted bytes, and take subtracts the figure stored with that entry.
 */
#include "batch/reorder_buffer.h"

#include <utility>

namespace drovane {
namespace {

// A node of the map: its value and the tree's three links and colour.
constexpr std::size_t EntryBytes = sizeof(std::pair<const std::size_t, FinishedLink>) + 4 * sizeof(void*);

// Counts capacity rather than size, since the reserved buffers are what the strings hold.
std::size_t textBytes(const LinkReport& report) {
  return report.input.capacity() + report.link.capacity() + report.reason.capacity() + report.peer.capacity();
}

}  // namespace

void ReorderBuffer::put(std::size_t sequence, LinkReport report, std::any payload, std::size_t payloadBytes) {
  const std::size_t bytes = EntryBytes + textBytes(report) + payloadBytes;
  waiting_.emplace(sequence, FinishedLink{std::move(report), std::move(payload), bytes});
  bytes_ += bytes;
}

// Subtracts the bytes counted when the entry was put, not a fresh count.
std::optional<FinishedLink> ReorderBuffer::take(std::size_t sequence) {
  auto found = waiting_.find(sequence);
  if (found == waiting_.end()) return std::nullopt;
  FinishedLink finished = std::move(found->second);
  waiting_.erase(found);
  bytes_ -= finished.bytes;
  return finished;
}

}  // namespace drovane
