#include "net/huge_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace drovane {

void adviseHugePages(const char* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (size < HugePageWorthwhile) return;
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pageSize <= 0) return;
  const auto page = static_cast<std::uintptr_t>(pageSize);
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  // Every page the buffer touches: advice on the stretch before or after it
  // in the same page changes no byte, while leaving a page out would split
  // the mapping so that the huge page around it could not be used.
  const std::uintptr_t first = start / page * page;
  const std::uintptr_t end = (start + size + page - 1) / page * page;
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  // Other systems choose their page sizes themselves.
  (void)data;
  (void)size;
#endif
}

std::size_t sizeFillingHugePages(std::size_t bytes) {
#if defined(__linux__)
  // Room for the allocator's chunk header and a string's closing zero byte.
  constexpr std::size_t AllocatorOverhead = 64;
  constexpr std::size_t HugePage = std::size_t{2} << 20;
  if (bytes < HugePageWorthwhile || bytes > SIZE_MAX - 2 * HugePage) return bytes;
  return (bytes + AllocatorOverhead + HugePage - 1) / HugePage * HugePage - AllocatorOverhead;
#else
  return bytes;
#endif
}

}  // namespace drovane
