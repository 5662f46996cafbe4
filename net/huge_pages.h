// Backing a large buffer with the kernel's 2 MiB pages. Filling a 16 MiB
// page body takes four thousand page faults with 4 KiB pages, about a third
// of the CPU time of the whole fetch; with huge pages it takes a few hundred.
#pragma once

#include <cstddef>

namespace drovane {

// Below this, a buffer is left to the usual pages.
inline constexpr std::size_t HugePageWorthwhile = std::size_t{2} << 20;

// Asks that the pages holding [data, data + size) be backed by huge pages
// when they are first touched. Only advice: where the system does not
// take it, nothing changes. Thread-safe.
void adviseHugePages(const char* data, std::size_t size);

// A buffer size of at least bytes that lets the advice cover the whole
// buffer. A huge page can only back a 2 MiB-aligned stretch of memory; the
// kernel aligns a large mapping that way when its length is a whole number of
// huge pages, and the allocator maps a large buffer with a few bytes of its
// own in front. Of a buffer sized exactly to a page body, up to 2 MiB at each
// end would be left to small pages, some five hundred page faults on a 16 MiB
// body. Sizes below HugePageWorthwhile are returned unchanged.
std::size_t sizeFillingHugePages(std::size_t bytes);

}  // namespace drovane
