#include "net/curl/trust_store.h"

#include <curl/curl.h>
#include <openssl/err.h>

#include <cstring>

namespace drovane {
namespace {

// OpenSSL's reason for the failure, such as "no certificate or crl found",
// or the system's, such as "No such file or directory", where a system call
// failed first (OpenSSL's own words for that are only "system lib").
std::string openSslReason() {
  const unsigned long first = ERR_peek_error();
  const unsigned long last = ERR_peek_last_error();
  ERR_clear_error();
  if (ERR_SYSTEM_ERROR(first)) return std::strerror(ERR_GET_REASON(first));
  const char* reason = ERR_reason_error_string(last);
  return reason != nullptr ? reason : "unknown error";
}

LoadedStore unreadable(const std::string& where) {
  return LoadedStore{{nullptr, &X509_STORE_free}, where + ": " + openSslReason()};
}

}  // namespace

LoadedStore loadTrustStore(const TrustLocation& where) {
  ERR_clear_error();
  StoreHandle store(X509_STORE_new(), &X509_STORE_free);
  if (!store) return unreadable("store");
  if (!where.file.empty() && X509_STORE_load_file(store.get(), where.file.c_str()) != 1) {
    return unreadable(where.file);
  }
  if (!where.directory.empty() && X509_STORE_load_path(store.get(), where.directory.c_str()) != 1) {
    return unreadable(where.directory);
  }
  X509_STORE_set_flags(store.get(), X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN);
  return LoadedStore{std::move(store), {}};
}

TrustLocation trustLocationFor(const std::string& configuredFile) {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  const auto text = [](const char* value) { return value != nullptr ? std::string(value) : std::string(); };
  return TrustLocation{configuredFile.empty() ? text(info->cainfo) : configuredFile, text(info->capath)};
}

const LoadedStore& SharedTrustStore::get() {
  std::call_once(loadOnce_, [this] { loaded_ = loader_(where_); });
  return loaded_;
}

}  // namespace drovane
