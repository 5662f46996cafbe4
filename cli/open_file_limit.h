// A wide batch holds a connection, an open file, for each fetch in flight,
// and the system's usual soft limit of 1,024 open files is below what -j
// allows. So the soft limit is raised as far as the batch needs and the hard
// limit lets it, and the fetches in flight are held to what it leaves.
#pragma once

namespace drovane {

// Kept for what is open beside the connections: the standard streams, the
// input and output files, the HTTP client's own.
inline constexpr int FilesBesideFetches = 64;

// How many fetches may be in flight at once: `wanted`, or fewer when the
// open-file limit, raised as far as it may be, leaves room for fewer (at
// least 1).
int fetchesWithinFileLimit(int wanted);

}  // namespace drovane
