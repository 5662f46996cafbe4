// drovane: the window that converts share links; see window_program.h.
#include <QApplication>

#include "net/fetch_page.h"
#include "ui/qt/window_program.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("drovane");
  QApplication::setDesktopFileName("drovane");
  const drovane::WindowProgramOptions options = drovane::parseWindowProgramOptions(QApplication::arguments());
  return drovane::runWindowProgram(drovane::processFetcher(), options);
}
