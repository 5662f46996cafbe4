// Whether standard error can show the progress line, which is redrawn in
// place with a carriage return and an erase-line escape code.
#pragma once

namespace drovane {

// True for a terminal whose TERM (null when unset) is not "dumb": a dumb
// terminal shows escape codes as they are, and a file or pipe would keep
// every redrawn line.
bool takesProgressLine(bool isTerminal, const char* term);

}  // namespace drovane
