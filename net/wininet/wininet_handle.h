// A WinINet handle that is closed when it goes out of scope, so that every
// path out of a fetch, failures included, closes what the fetch opened.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <memory>

namespace drovane {

struct InternetHandleCloser {
  void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};

using InternetHandle = std::unique_ptr<void, InternetHandleCloser>;

}  // namespace drovane
