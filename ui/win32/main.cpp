// drovane.exe: the link converter's window on Windows.
#include <windows.h>

#include <string>

#include "net/process_fetcher.h"
#include "ui/win32/main_window.h"
#include "ui/win32/wide_text.h"
#include "ui/window_layout.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // COM for the screen readers' names of the controls (accessible_names.h).
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const std::unique_ptr<drovane::MainWindow> window = drovane::MainWindow::create(instance, drovane::processFetcher());
  if (!window) {
    MessageBoxW(nullptr, drovane::wideFromGbk(drovane::StartupFailureText).c_str(),
                drovane::wideFromGbk(drovane::StartupFailureCaption).c_str(), MB_OK | MB_ICONERROR);
    return -1;
  }
  const int code = window->run();
  // A page still being fetched is abandoned: the process ends now, without
  // waiting for the fetch's thread.
  if (window->converting()) ExitProcess(static_cast<UINT>(code));
  return code;
}
