// drovane: the window that converts share links; see window_program.h.
#include <QApplication>

#include "net/module_fetcher.h"
#include "ui/qt/window_program.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("drovane");
  QApplication::setDesktopFileName("drovane");
  const drovane::WindowProgramOptions options = drovane::parseWindowProgramOptions(QApplication::arguments());
  // libcurl is loaded by the first conversion: the window shows without it.
  drovane::ModuleFetcher fetcher(drovane::besideProgram(DROVANE_CURL_FETCH_MODULE));
  return drovane::runWindowProgram(fetcher, options);
}
