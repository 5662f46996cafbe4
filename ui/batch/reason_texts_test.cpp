// Every reason code has its own Chinese phrase, and a row's reason names
// what the English one names: the peer and the HTTP status.
#include "ui/batch/reason_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace drovane {
namespace {

// Counts any byte at or above 0x80 as Chinese, since every GBK double-byte character starts with
// such a byte. An ASCII-only phrase therefore fails.
bool holdsChinese(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

TEST(ReasonPhrase, EveryCodeHasAChinesePhraseOfItsOwn) {
  EXPECT_EQ(reasonPhrase(ReasonCode::None), "");
  std::set<std::string_view> seen;
  // Walks every value from 1 up to ReasonCodeCount, so a newly added code is checked here without
  // any change to this test.
  for (std::size_t value = 1; value < ReasonCodeCount; ++value) {
    const std::string_view phrase = reasonPhrase(static_cast<ReasonCode>(value));
    EXPECT_TRUE(holdsChinese(phrase)) << "code " << value << ": '" << phrase << "'";
    // insert's second is false on a repeat, so two codes that share a phrase fail here.
    EXPECT_TRUE(seen.insert(phrase).second) << "code " << value << " shares its phrase";
  }
}

// The code and peer are set after construction, so each case states only what reasonText reads
// from them.
LinkReport failed(ReasonCode code, long status, std::string peer = {}) {
  LinkReport report{"http://share.test/s/x", Outcome::Failed, {}, "the English reason", status, 1};
  report.code = code;
  report.peer = std::move(peer);
  return report;
}

TEST(ReasonText, NamesThePeerAndTheStatus) {
  struct Case {
    const char* name;
    LinkReport report;
    std::string text;
  };
  // The cases cover the verb-first peer (connect, resolve), the bracketed peer (refused,
  // certificate), the status alone, a status before another reason, a success status left unsaid,
  // and a converted report.
  const Case cases[] = {
      // 无法连接 share.test:80
      {"ConnectWithPeer", failed(ReasonCode::ConnectFailed, 0, "share.test:80"),
       "\xCE\xDE\xB7\xA8\xC1\xAC\xBD\xD3 share.test:80"},
      // 无法连接
      {"ConnectWithoutPeer", failed(ReasonCode::ConnectFailed, 0), "\xCE\xDE\xB7\xA8\xC1\xAC\xBD\xD3"},
      // 无法解析 share.test:443
      {"Resolve", failed(ReasonCode::ResolveFailed, 0, "share.test:443"), "\xCE\xDE\xB7\xA8\xBD\xE2\xCE\xF6 share.test:443"},
      // 连接被拒绝（share.test:80）
      {"Refused", failed(ReasonCode::ConnectionRefused, 0, "share.test:80"),
       "\xC1\xAC\xBD\xD3\xB1\xBB\xBE\xDC\xBE\xF8\xA3\xA8share.test:80\xA3\xA9"},
      // 证书不受信任（share.test:443）
      {"Certificate", failed(ReasonCode::CertificateUntrusted, 0, "share.test:443"),
       "\xD6\xA4\xCA\xE9\xB2\xBB\xCA\xDC\xD0\xC5\xC8\xCE\xA3\xA8share.test:443\xA3\xA9"},
      // HTTP 状态 404
      {"StatusAlone", failed(ReasonCode::HttpStatus, 404), "HTTP \xD7\xB4\xCC\xAC 404"},
      // HTTP 状态 503，传输中断
      {"StatusBeforeAFetchFailure", failed(ReasonCode::TransferBroken, 503),
       "HTTP \xD7\xB4\xCC\xAC 503\xA3\xAC\xB4\xAB\xCA\xE4\xD6\xD0\xB6\xCF"},
      // 页面中没有找到所需的标记
      {"SuccessStatusUnsaid", failed(ReasonCode::MarkerMissing, 200),
       "\xD2\xB3\xC3\xE6\xD6\xD0\xC3\xBB\xD3\xD0\xD5\xD2\xB5\xBD\xCB\xF9\xD0\xE8\xB5\xC4\xB1\xEA\xBC\xC7"},
      {"Converted", LinkReport{"http://share.test/s/x", Outcome::Converted, "http://share.test/share/link", {}, 200, 1},
       ""},
  };
  // The case name is streamed in, so a failure says which case it was.
  for (const Case& c : cases) EXPECT_EQ(reasonText(c.report), c.text) << c.name;
}

}  // namespace
}  // namespace drovane
