// Pages that a conversion reads as they arrive over the wire, run against
// the libcurl client and against the WinINet client under Wine: a conversion
// stops reading once its outcome is known, waits for a value that reaches
// the last byte received, and reads a page dripped a byte at a time.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "convert/link_forms.h"
#include "convert/page_markers.h"
#include "testsupport/net/raw_http_server.h"
#include "testsupport/net/wire_cases.h"

namespace drovane::testing {

// A short link's page whose markers give the share id 123 and the user key
// 456, read by a conversion as the page arrives.
struct StreamCase {
  std::string name;
  Script script;
  bool converts;       // to the long link for 123 and 456
  bool stoppedEarly;   // the fetch ended once the outcome was known
};

inline const std::string& streamedPageHead() {
  static const std::string head = "<html><script>";
  return head;
}

inline std::string streamedMarkers() {
  return streamedPageHead() + std::string(ShareIdMarker) + "123\";" + std::string(UserKeyMarker) + "456";
}

inline std::vector<StreamCase> streamCases() {
  using namespace std::chrono_literals;
  const std::string markers = streamedMarkers();
  const std::string page = markers + "\";" + patterned(2'000);
  return {
      // Idle limits of seconds would end these in a failure, were the page
      // read to its end.
      {"MarkersThenSilence", Script{sendBytes(rawAnswer(200, {}, page)), pauseFor(60s)}, true, true},
      {"MarkersThenSilenceBeforeTheAnnouncedEnd",
       Script{sendBytes(rawAnswer(200, {"Content-Length: 100000"}, page)), pauseFor(60s)}, true, true},
      {"MarkerTooEarlyThenSilence",
       Script{sendBytes(rawAnswer(200, {}, "1" + std::string(ShareIdMarker) + "1\";" + page)), pauseFor(60s)}, false,
       true},
      // A value that reaches the last byte received is waited for: the
      // client has read the first part before the rest is sent.
      {"ValueSplitWhereTheClientReads",
       Script{sendBytes(rawAnswer(200, {}, markers.substr(0, markers.size() - 1))), awaitClientRead(),
              sendBytes("6\";" + patterned(2'000)), pauseFor(60s)},
       true, true},
      {"DrippedByteByByte", dripped(rawAnswer(200, {}, markers + "\";tail"), 1, 1ms), true, true},
      {"ValueRunsToTheEnd", replyWith(rawAnswer(200, {}, markers)), true, false},
  };
}

inline std::string streamedLongLink() { return makeLongLink("123", "456"); }

}  // namespace drovane::testing
