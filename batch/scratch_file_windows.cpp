#include "batch/scratch_file.h"

namespace drovane {

// The C library's own file follows TMP and TEMP, and is removed when closed.
std::FILE* openScratchFile() { return std::tmpfile(); }

}  // namespace drovane
