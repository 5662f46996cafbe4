// What libcurl 7.88 spends on each HTTPS connection that ab does not, timed
// apart: a TLS context of its own (SSL_CTX_new and SSL_CTX_free; ab makes one
// context for its run), and the check of the server's certificate against
// the trusted ones (ab checks none). bench/fetch_engine.sh sets both beside
// ab's CPU time per link, so that the part of drovane-cli's HTTPS cost that
// no client on libcurl 7.88 can shed shows as a figure.
// Prints "context-microseconds check-microseconds", each the mean of many.
// Usage: tls_setup_cost SERVER-CERTIFICATE (trusted: SSL_CERT_FILE).
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "net/curl/trust_store.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Repeats = 2'000;

template <typename Work>
double microsecondsEach(Work work) {
  work();  // the first also loads what every later one finds loaded
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < Repeats; ++i) work();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / Repeats;
}

bool newContext() {
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  SSL_CTX_free(context);
  return context != nullptr;
}

bool checkCertificate(X509_STORE* trusted, X509* certificate) {
  X509_STORE_CTX* check = X509_STORE_CTX_new();
  const bool good = check != nullptr && X509_STORE_CTX_init(check, trusted, certificate, nullptr) == 1 &&
                    X509_verify_cert(check) == 1;
  X509_STORE_CTX_free(check);
  return good;
}

std::unique_ptr<X509, decltype(&X509_free)> readCertificate(const char* path) {
  std::unique_ptr<X509, decltype(&X509_free)> certificate(nullptr, &X509_free);
  if (FILE* file = std::fopen(path, "r")) {
    certificate.reset(PEM_read_X509(file, nullptr, nullptr, nullptr));
    std::fclose(file);
  }
  return certificate;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tls_setup_cost SERVER-CERTIFICATE\n");
    return 2;
  }
  const char* bundle = std::getenv("SSL_CERT_FILE");
  const drovane::LoadedStore trusted = drovane::loadTrustStore({bundle != nullptr ? bundle : "", ""});
  const auto certificate = readCertificate(argv[1]);
  if (!trusted.store || !certificate || !checkCertificate(trusted.store.get(), certificate.get())) {
    std::fprintf(stderr, "tls_setup_cost: %s does not check against SSL_CERT_FILE\n", argv[1]);
    return 1;
  }
  bool allMade = true;
  const double context = microsecondsEach([&] { allMade = newContext() && allMade; });
  const double check = microsecondsEach([&] { checkCertificate(trusted.store.get(), certificate.get()); });
  if (!allMade) return 1;
  std::printf("%.1f %.1f\n", context, check);
  return 0;
}
