/*
 * Rounds a large buffer inward to whole pages and asks Linux to back them with huge pages;
 * elsewhere it does nothing.
 */
#include "net/huge_pages.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace drovane {

void adviseHugePages(const char* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (size < HugePageWorthwhile) return;
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pageSize <= 0) return;
  const auto page = static_cast<std::uintptr_t>(pageSize);
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  // madvise needs a page-aligned range, so the start rounds up and the end rounds down. With 4 KiB
  // pages, a start of 4100 becomes 8192.
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t end = (start + size) / page * page;
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  // Other systems choose their page sizes themselves.
  (void)data;
  (void)size;
#endif
}

}  // namespace drovane
