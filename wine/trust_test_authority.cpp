// Trusts a certificate authority for the current user of the Wine prefix it
// runs in, as a user who imports one into their own Root store does, so
// that the HTTPS test of drovane-cli.exe trusts the test authority in the
// test prefix only, never through the machine's certificates.
// Usage: trust_test_authority.exe AUTHORITY.pem (a Windows path)
#include <windows.h>
#include <wincrypt.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The first certificate of a PEM text in DER; empty when there is none.
std::vector<BYTE> derOf(const std::string& pem) {
  const auto decode = [&pem](BYTE* der, DWORD* size) {
    return CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, der, size,
                                nullptr, nullptr) == TRUE;
  };
  DWORD size = 0;
  if (!decode(nullptr, &size)) return {};
  std::vector<BYTE> der(size);
  if (!decode(der.data(), &size)) return {};
  der.resize(size);
  return der;
}

bool addToUsersRoot(const std::vector<BYTE>& der) {
  HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
  if (store == nullptr) return false;
  const BOOL added = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(),
                                                      static_cast<DWORD>(der.size()), CERT_STORE_ADD_REPLACE_EXISTING,
                                                      nullptr);
  CertCloseStore(store, 0);
  return added == TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: trust_test_authority AUTHORITY.pem\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<BYTE> der = derOf(std::string(std::istreambuf_iterator<char>(in), {}));
  if (der.empty()) {
    std::cerr << "trust_test_authority: no certificate in " << argv[1] << "\n";
    return 1;
  }
  if (!addToUsersRoot(der)) {
    std::cerr << "trust_test_authority: cannot add it to the Root store: error " << GetLastError() << "\n";
    return 1;
  }
  return 0;
}
