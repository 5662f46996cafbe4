// Backing a large buffer with the kernel's 2 MiB pages. Filling a 16 MiB
// page body takes four thousand page faults with 4 KiB pages, about a third
// of the CPU time of the whole fetch; with huge pages it takes a few hundred.
#pragma once

#include <cstddef>

namespace drovane {

// Below this, a buffer is left to the usual pages.
inline constexpr std::size_t HugePageWorthwhile = std::size_t{2} << 20;

// Asks that the whole pages within [data, data + size) be backed by huge
// pages when they are first touched. Only advice: where the system does not
// take it, nothing changes. Thread-safe.
void adviseHugePages(const char* data, std::size_t size);

}  // namespace drovane
