// The program drovane: makes MainWindow, shows it and runs it until it is
// closed. Options that are not the user's, but the developer's:
//   --screenshot FILE          once the window has painted, save its image
//                              to FILE and close it as Esc does
//   --close-after-first-paint  close it as Esc does once it has painted,
//                              for start-up measurements
#pragma once

#include <QString>
#include <QStringList>

#include "net/page_fetcher.h"

namespace drovane {

struct WindowProgramOptions {
  QString screenshotPath;
  bool closeAfterFirstPaint = false;
};

// Reads the developer options out of the program's arguments (the first
// being the program's name); every other argument is ignored.
WindowProgramOptions parseWindowProgramOptions(const QStringList& arguments);

// Shows the start-up failure box and gives the exit code -1.
int failStartup();

// Runs the window with fetcher and the system clipboard, and gives the exit
// code: 0 once the window is closed, -1 when it could not be made. When it is
// closed while a conversion fetches, the process ends here at once with 0,
// abandoning the fetch.
int runWindowProgram(PageFetcher& fetcher, const WindowProgramOptions& options);

}  // namespace drovane
