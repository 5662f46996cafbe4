/*
 * Raises the soft open-file limit toward wanted plus FilesBesideFetches, as far as the hard limit
 * allows, and returns how many fetches fit under the result. On Windows, wanted comes back
 * unchanged.
 */
#include "cli/open_file_limit.h"

#include <algorithm>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace drovane {

#ifdef _WIN32

// A Windows process has no such limit on its sockets.
int fetchesWithinFileLimit(int wanted) { return wanted; }

#else

int fetchesWithinFileLimit(int wanted) {
  rlimit limit{};
  // When the limit cannot be read, wanted is returned unchanged.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
  const rlim_t needed = static_cast<rlim_t>(wanted) + FilesBesideFetches;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed) {
    rlimit raised = limit;
    // Soft 100, hard 300, wanted 1000: needed is 1064, soft becomes 300, and 300 - 64 = 236
    // fetches are returned.
    raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? needed : std::min(needed, limit.rlim_max);
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed) return wanted;
  // A soft limit of 64 or less leaves one fetch.
  const rlim_t room = limit.rlim_cur > FilesBesideFetches ? limit.rlim_cur - FilesBesideFetches : 1;
  return static_cast<int>(std::max<rlim_t>(room, 1));
}

#endif

}  // namespace drovane
