#include "testsupport/net/test_certificates.h"

namespace drovane::testing {
namespace {

TlsIdentity identity(const std::string& name) {
  const std::string base = std::string(DROVANE_TEST_CERT_DIR) + "/" + name;
  return TlsIdentity{base + ".pem", base + ".key"};
}

}  // namespace

std::string testAuthorityFile() { return std::string(DROVANE_TEST_CERT_DIR) + "/ca.pem"; }
TlsIdentity trustedServer() { return identity("server"); }
TlsIdentity wrongHostServer() { return identity("wronghost"); }
TlsIdentity numericOnlyServer() { return identity("numeric"); }
TlsIdentity untrustedServer() { return identity("untrusted"); }
TlsIdentity expiredServer() { return identity("expired"); }

}  // namespace drovane::testing
