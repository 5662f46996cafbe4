// A program started with a standard stream closed must keep that number to
// itself: otherwise the first socket or file it opens takes the number, and
// output meant for the stream goes there instead (into a connection, or into
// the wake-up pair of a libcurl handle kept for the next fetch), reported as
// written.
#pragma once

namespace drovane {

// Each of descriptors 0, 1 and 2 that is closed is taken by /dev/null opened
// the other way round (0 for writing, 1 and 2 for reading): the number stays
// in use, and every read or write on it still fails with EBADF, as on the
// closed stream. True when standard input was closed, so that a run can
// refuse before it opens anything else. Call first thing in main.
bool holdClosedStandardStreams();

}  // namespace drovane
