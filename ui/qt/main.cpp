// drovane: the window that converts share links; see window_program.h.
#include <QApplication>
#include <optional>
#include <string>
#include <vector>

#include "net/module_fetcher.h"
#include "ui/qt/window_program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  QStringList qtArguments;
  for (const std::string& argument : arguments) qtArguments << QString::fromLocal8Bit(argument);
  const drovane::WindowProgramOptions options = drovane::parseWindowProgramOptions(qtArguments);
  drovane::HeldDisplayConnection checkedDisplay;
  if (const std::optional<int> exitCode = drovane::answerWithoutWindow(options, arguments, checkedDisplay)) {
    return *exitCode;
  }

  QApplication app(argc, argv);
  checkedDisplay.release();
  QApplication::setApplicationName("drovane");
  QApplication::setDesktopFileName("drovane");
  // libcurl is loaded by the first conversion or batch: the window shows
  // without it. A batch fetches on libcurl's own loop.
  drovane::ModuleFetcher fetcher(drovane::besideProgram(DROVANE_CURL_FETCH_MODULE));
  return drovane::runWindowProgram(fetcher, options, [&fetcher] { return fetcher.openLoop(); });
}
