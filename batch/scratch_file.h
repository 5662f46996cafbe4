// A file for what a run keeps on disk instead of in memory: it has no name
// others can open, and it goes once closed, even when the process dies.
#pragma once

#include <cstdio>

namespace drovane {

// A new, empty file open for reading and writing, in the folder TMPDIR
// names (else the system's folder for temporary files); nullptr when none
// can be made there.
std::FILE* openScratchFile();

}  // namespace drovane
