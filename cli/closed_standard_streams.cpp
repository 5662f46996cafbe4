/*
 * Fills each closed standard descriptor with /dev/null and reports whether standard input was
 * among them.
 */
#include "cli/closed_standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace drovane {

bool holdClosedStandardStreams() {
  bool inClosed = false;
#ifndef _WIN32
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    inClosed = inClosed || stream == STDIN_FILENO;
    const int placeholder = open("/dev/null", stream == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    // open takes the lowest free number, often the closed one itself, which then needs no dup2.
    if (placeholder != -1 && placeholder != stream) {
      dup2(placeholder, stream);
      close(placeholder);
    }
  }
#endif
  return inClosed;
}

}  // namespace drovane
