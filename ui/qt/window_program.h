// The program drovane: makes MainWindow, shows it and runs it until it is
// closed. The user's options:
//   -h, --help                 print the usage and exit with 0
//   --version                  print "drovane VERSION" and exit with 0
//   --batch [FILE]             open the batch window alone, with the links
//                              of FILE when one is named
// The first two work without a display. Options that are not the user's, but the
// developer's:
//   --screenshot FILE          once the window has painted, save its image
//                              to FILE and close it as Esc does
//   --close-after-first-paint  close it as Esc does once it has painted,
//                              for start-up measurements
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/client_fetcher.h"
#include "net/fetch_loop.h"
#include "ui/qt/display_check.h"

namespace drovane {

struct WindowProgramOptions {
  bool help = false;
  bool version = false;
  QString screenshotPath;
  bool closeAfterFirstPaint = false;
  bool batch = false;
  QString batchFile;  // with batch: the file to read links from; empty for none
};

// Reads the options out of the program's arguments (the first being the
// program's name); every other argument is ignored.
WindowProgramOptions parseWindowProgramOptions(const QStringList& arguments);

// What the program does before it makes its QApplication, which needs a
// display: prints the help or the version on standard output (exit code 0,
// or 1 with "drovane: write error" when it cannot be written), or, when no
// display can be reached, the one line "drovane: cannot connect to a display
// (REASON)" on standard error (exit code 1). Empty when the program goes on
// to its window. arguments are the program's own, its name first. The X
// connection that found the display reachable is left in held, for the
// program to release once its QApplication has connected.
std::optional<int> answerWithoutWindow(const WindowProgramOptions& options, const std::vector<std::string>& arguments,
                                       HeldDisplayConnection& held);

// Shows the start-up failure box and gives the exit code -1.
int failStartup();

// Runs the window (or with batch, the batch window) with fetcher and the
// system clipboard, and gives the exit code: 0 once the window is closed, -1
// when it could not be made. Closing the main window closes the batch window
// too. Once the windows are closed the fetcher is stopped, and the threads
// they fetched on have all ended when this returns: a conversion or a batch
// that still fetches is given up, within about a second, so that the
// program can end as every program does.
//
// The batch window's runs fetch on the loop that openBatchLoop gives, made
// when the first run starts; without one (none given, or nullptr) they
// fetch through fetcher on threads of their own.
using OpenBatchLoop = std::function<std::unique_ptr<FetchLoop>()>;
int runWindowProgram(ClientFetcher& fetcher, const WindowProgramOptions& options, OpenBatchLoop openBatchLoop = {});

}  // namespace drovane
