// The floor under drovane-cli's fetching: the same links, 32 at a time,
// fetched with nothing but libcurl ("libcurl": its multi interface on one
// thread, HTTP/1.0 as Drovane asks, each body counted and dropped), or with
// Drovane's event loop and nothing around it ("loop": CurlFetchLoop, each
// done starting the next link). bench/fetch_engine.sh times both beside
// drovane-cli, so that what the batch adds to libcurl's own cost shows apart
// from what libcurl costs.
// Usage: fetch_floor libcurl|loop LINKS-FILE. Exits 3 when a fetch failed.
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <openssl/ssl.h>

#include "bench/chained_fetches.h"
#include "net/curl/curl_fetch_loop.h"
#include "net/curl/process_settings.h"
#include "net/curl/trust_store.h"

namespace {

using namespace drovane;

constexpr int InFlight = 32;

std::size_t dropBody(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// The authorities drovane-cli is given (SSL_CERT_FILE), read once and set
// into each connection: libcurl 7.88 would read and parse its bundle again
// for every connection, which would be the most of this floor.
CURLcode setStore(CURL*, void* sslContext, void* store) {
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), static_cast<X509_STORE*>(store));
  return CURLE_OK;
}

void useTrustStore(CURL* easy, X509_STORE* store) {
  if (store == nullptr) return;
  curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, setStore);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, store);
}

// libcurl alone: the plainest multi loop there is.
std::size_t fetchWithLibcurl(const std::vector<std::string>& links) {
  const char* bundle = std::getenv("SSL_CERT_FILE");
  const LoadedStore loaded = loadTrustStore({bundle != nullptr ? bundle : "", ""});
  X509_STORE* trusted = loaded.store.get();
  CURLM* multi = curl_multi_init();
  std::size_t next = 0;
  std::size_t failed = 0;
  auto startNext = [&](CURL* easy) {
    curl_easy_setopt(easy, CURLOPT_URL, links[next++].c_str());
    curl_multi_add_handle(multi, easy);
  };
  for (int i = 0; i < InFlight && next < links.size(); ++i) {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, dropBody);
    useTrustStore(easy, trusted);
    startNext(easy);
  }
  for (int running = 1; running > 0;) {
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      if (message->data.result != CURLE_OK) ++failed;
      curl_multi_remove_handle(multi, easy);
      if (next < links.size()) {
        startNext(easy);
        running = 1;
      } else {
        curl_easy_cleanup(easy);
      }
    }
    if (running > 0) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  curl_multi_cleanup(multi);
  return failed;
}

std::size_t fetchWithTheLoop(const std::vector<std::string>& links) {
  const std::unique_ptr<CurlFetchLoop> loop = CurlFetchLoop::open(processFetchSettings());
  return loop ? fetchChained(*loop, links, InFlight) : links.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "libcurl") != 0 && std::strcmp(argv[1], "loop") != 0)) {
    std::fprintf(stderr, "usage: fetch_floor libcurl|loop LINKS-FILE\n");
    return 2;
  }
  std::vector<std::string> links;
  std::ifstream file(argv[2]);
  for (std::string line; std::getline(file, line);) links.push_back(line);
  if (links.empty()) return 0;
  curl_global_init(CURL_GLOBAL_ALL);
  const std::size_t failed = std::strcmp(argv[1], "libcurl") == 0 ? fetchWithLibcurl(links) : fetchWithTheLoop(links);
  if (failed != 0) std::fprintf(stderr, "%zu of %zu fetches failed\n", failed, links.size());
  return failed == 0 ? 0 : 3;
}
