// The certificates that make_test_certs.sh makes at build time, for tests
// that serve TLS on loopback.
#pragma once

#include <string>

namespace drovane::testing {

struct TlsIdentity {
  std::string certificateFile;  // PEM
  std::string keyFile;          // PEM
};

// The test authority; a client told to trust it accepts trustedServer().
std::string testAuthorityFile();
// For 127.0.0.1, 127.0.0.2, ::1 and localhost, signed by the test authority.
TlsIdentity trustedServer();
// Signed by the test authority, but only for the name wrong.test.
TlsIdentity wrongHostServer();
// For 127.0.0.1 and ::1 but not localhost (the same server by another
// name), signed by the test authority.
TlsIdentity numericOnlyServer();
// For 127.0.0.1, ::1 and localhost, signed by an authority nobody trusts.
TlsIdentity untrustedServer();
// For 127.0.0.1, ::1 and localhost, signed by the test authority, but
// valid only in January 2020.
TlsIdentity expiredServer();

}  // namespace drovane::testing
