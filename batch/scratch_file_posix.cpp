#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "batch/scratch_file.h"

namespace drovane {

// std::tmpfile() takes no notice of TMPDIR: a user who points it at a larger
// disk, or away from a small /tmp, means the run's files too. The name goes
// at once, so nothing is left behind.
std::FILE* openScratchFile() {
  const char* folder = std::getenv("TMPDIR");
  std::string path = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  path += "/drovane-XXXXXX";
  const int descriptor = mkstemp(path.data());
  if (descriptor < 0) return nullptr;
  unlink(path.c_str());
  std::FILE* file = fdopen(descriptor, "w+b");
  if (file == nullptr) close(descriptor);
  return file;
}

}  // namespace drovane
