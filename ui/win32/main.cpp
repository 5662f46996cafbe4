// drovane.exe: the link converter's window on Windows, or with
// "--batch [FILE]" its batch window alone.
#include <windows.h>

#include <string>

#include "env/background_env.h"
#include "env/stoppable_env.h"
#include "net/threaded_fetch_loop.h"
#include "net/wininet/wininet_fetcher.h"
#include "ui/main/window_layout.h"
#include "ui/win32/batch_window_opener.h"
#include "ui/win32/main_window.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_arguments.h"

namespace {

int failStartup() {
  MessageBoxW(nullptr, drovane::wideFromGbk(drovane::StartupFailureText).c_str(),
              drovane::wideFromGbk(drovane::StartupFailureCaption).c_str(), MB_OK | MB_ICONERROR);
  return -1;
}

// Until WM_QUIT; each key message goes to the windows' keyboard rules first.
int runMessageLoop(drovane::MainWindow& window, drovane::BatchWindowOpener& batch) {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (window.handleKey(message) || batch.handleKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

// The window shown first is the one whose closing ends the program: the
// main window, whose batch window then goes with it; or the batch window
// alone. Both windows have gone, and stopped their runs, when this returns.
int showWindows(HINSTANCE instance, const drovane::WindowArguments& arguments, drovane::WinInetFetcher& fetcher,
                drovane::Env& env, drovane::FetchLoop& batchLoop, drovane::Env& batchEnv) {
  const std::unique_ptr<drovane::MainWindow> window = drovane::MainWindow::create(instance, fetcher, env);
  if (!window) return failStartup();
  drovane::BatchWindowOpener batch(instance, batchLoop, batchEnv, [alone = arguments.batch] {
    if (alone) PostQuitMessage(0);
  });
  window->setBatchOpener([&batch](const drovane::BatchOpening& input) { batch.open(input); });
  if (!arguments.batch) {
    window->show();
  } else if (!batch.open({arguments.batchFile, {}})) {
    return failStartup();
  }
  const int code = runMessageLoop(*window, batch);
  fetcher.stop();
  batchLoop.stop();
  return code;
}

}  // namespace

// The threads are joined once the windows have gone, while every env they
// use, and the batch runs' loop, are still there: the stopped fetcher ends
// their fetches and the env cuts their sleeps short; a fetch that is waiting
// for a silent server ends by its own time-out (wininet_request.h). The
// batch runs work below the window's priority.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // OLE (and with it COM) for the screen readers' names of the controls
  // (accessible_names.h) and for the drops onto the main window.
  OleInitialize(nullptr);
  const drovane::WindowArguments arguments = drovane::windowArgumentsOfProcess();
  drovane::WinInetFetcher fetcher;
  drovane::StoppableEnv env;
  drovane::BackgroundEnv batchEnv(env);
  drovane::ThreadedFetchLoop batchLoop(fetcher, batchEnv);
  const int code = showWindows(instance, arguments, fetcher, env, batchLoop, batchEnv);
  env.stop();
  return code;
}
