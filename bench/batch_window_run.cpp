// The batch window converting a file of links as its user would run it: the
// window shown, the file opened, Start pressed, until the last row is done.
// For bench/batch_window.sh, which runs drovane-cli on the same links in
// turn. Prints one line:
//   converted=C seconds=S longest_wait_ms=W idle_kib=I peak_kib=P
// C is the rows converted, S the wall time from opening the file to the end of the run; W the
// longest the window's event loop went without turning, seen by a timer due
// every 5 ms; I the resident memory of the shown window before the file,
// and P the peak resident memory of the whole run.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "env/background_env.h"
#include "env/real_env.h"
#include "net/process_fetcher.h"
#include "ui/qt/batch_window.h"
#include "ui/qt/qt_clipboard.h"

namespace {

// The settings of the run: so many fetches at once, no bound per host, no
// retries; nothing is kept.
class RunSettings : public drovane::SettingsStore {
 public:
  explicit RunSettings(int jobs)
      : values_{{"jobs", std::to_string(jobs)}, {"perHost", std::to_string(jobs)}, {"rate", "0"}, {"retries", "0"}} {}
  std::optional<std::string> read(std::string_view name) override { return values_.at(std::string(name)); }
  void write(std::string_view, std::string_view) override {}

 private:
  std::map<std::string, std::string> values_;
};

// VmRSS or VmHWM of this process, in KiB.
long statusKib(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s LINKS-FILE JOBS\n", argv[0]);
    return 2;
  }
  const QString file = QString::fromLocal8Bit(argv[1]);
  RunSettings settings(std::stoi(argv[2]));
  drovane::QtClipboard clipboard;
  drovane::BackgroundEnv env(drovane::realEnv());
  // As the window program's batches fetch on Linux: on libcurl's own loop.
  const std::unique_ptr<drovane::FetchLoop> loop = drovane::makeProcessFetchLoop({});
  drovane::BatchWindow window(*loop, clipboard, settings, env);
  window.show();

  long idleKib = 0;
  QElapsedTimer run;
  QElapsedTimer sinceTurn;
  qint64 longestWait = 0;
  QTimer probe;
  probe.setInterval(5);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    longestWait = std::max(longestWait, sinceTurn.restart());
    if (window.commands().running()) return;
    std::printf("converted=%zu seconds=%.3f longest_wait_ms=%lld idle_kib=%ld peak_kib=%ld\n",
                window.commands().countIn(drovane::RowState::Converted), run.elapsed() / 1000.0,
                static_cast<long long>(longestWait), idleKib, statusKib("VmHWM"));
    QApplication::quit();
  });
  // Once the shown window has settled, open the file and press Start.
  QTimer::singleShot(1000, [&] {
    idleKib = statusKib("VmRSS");
    run.start();
    window.useFile(file);
    window.findChild<QPushButton*>(QStringLiteral("batch_start"))->click();
    sinceTurn.start();
    probe.start();
  });
  return QApplication::exec();
}
