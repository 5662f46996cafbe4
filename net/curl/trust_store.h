// The certificates every HTTPS connection trusts, read once for the client
// and shared by all its connections on every thread. libcurl reads and
// parses its bundle again for each connection it opens (its own cache lives
// on a multi handle, and each kept easy handle here runs on its own), which
// made an HTTPS batch many times slower than a plain one. A client opened
// anew, as by the next run of the program, reads the store again and so sees
// any change to it.
#pragma once

#include <openssl/x509_vfy.h>

#include <memory>
#include <mutex>
#include <string>

namespace drovane {

// Where the trusted certificates are: a PEM bundle and a folder of
// certificates named by hash, either of them empty for none.
struct TrustLocation {
  std::string file;
  std::string directory;
};

using StoreHandle = std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)>;

// A store read from its location, or why it could not be read.
struct LoadedStore {
  StoreHandle store{nullptr, &X509_STORE_free};
  std::string error;  // meaningful only without a store
};

using TrustStoreLoader = LoadedStore (*)(const TrustLocation& where);

// Reads the store, with the chain rules libcurl gives its own: certificates
// of the store tried first when building a chain, and a chain that ends at
// any trusted certificate accepted.
LoadedStore loadTrustStore(const TrustLocation& where);

// libcurl's location: the file the client is given, or else libcurl's own
// bundle; always libcurl's own folder, as libcurl itself adds it.
TrustLocation trustLocationFor(const std::string& configuredFile);

// The store of one client, read by the first connection that needs it.
// When it cannot be read, it is not tried again: every HTTPS fetch of the
// client then fails with the same reason.
class SharedTrustStore {
 public:
  explicit SharedTrustStore(TrustLocation where, TrustStoreLoader loader = &loadTrustStore)
      : where_(std::move(where)), loader_(loader) {}

  const LoadedStore& get();

 private:
  const TrustLocation where_;
  const TrustStoreLoader loader_;
  std::once_flag loadOnce_;
  LoadedStore loaded_;
};

}  // namespace drovane
