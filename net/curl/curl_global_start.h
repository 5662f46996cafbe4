// libcurl's process-wide start-up, held by each client for as long as it
// uses libcurl; libcurl counts the starts and cleans up after the last.
#pragma once

#include <curl/curl.h>

namespace drovane {

class CurlGlobalStart {
 public:
  CurlGlobalStart() : started_(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}
  ~CurlGlobalStart() {
    if (started_) curl_global_cleanup();
  }
  CurlGlobalStart(const CurlGlobalStart&) = delete;
  CurlGlobalStart& operator=(const CurlGlobalStart&) = delete;

  bool started() const { return started_; }

 private:
  const bool started_;
};

}  // namespace drovane
