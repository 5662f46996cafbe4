#include "net/curl/curl_transfer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <openssl/ssl.h>

#include "net/body_relay.h"
#include "net/content_length.h"
#include "net/curl/connection_watch.h"
#include "net/curl/curl_failure.h"
#include "net/curl/curl_retry_after.h"
#include "net/curl/environment_proxy.h"
#include "net/user_agent.h"

namespace drovane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* WebProtocols = "http,https";

using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;
using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// Headers libcurl would add that are left out. Through a plain proxy it asks
// for "Proxy-Connection: Keep-Alive"; since the body is read until the
// connection closes, a proxy that kept it open would stall every fetch.
HeaderList headersLeftOut() { return HeaderList(curl_slist_append(nullptr, "Proxy-Connection:"), &curl_slist_free_all); }

// What the callbacks of one transfer share: the body being passed on and
// when the server was last heard from. libcurl's own low-speed limit
// averages over several seconds, so silence is timed here instead: the
// transfer ends once nothing has arrived for the idle time, counted from
// its start. Arrivals are the bytes the callbacks are given and, inside a
// header line libcurl still holds, those the connection watch sees.
struct TransferState {
  TransferState(const FetchSettings& settings, ConnectionWatch& connections, SharedTrustStore& trust,
                BodyReceiver& receiver)
      : relay(receiver, settings.bodyCap), connections(connections), trust(trust), idleLimit(settings.idleTimeout) {}

  BodyRelay relay;
  ConnectionWatch& connections;
  SharedTrustStore& trust;
  bool trustUnreadable = false;
  bool answeredInPlain = false;  // a record the peer sent on a TLS connection was none
  Clock::duration idleLimit;
  Clock::time_point lastHeard = Clock::now();
  bool idledOut = false;
};

std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* state) {
  auto& transfer = *static_cast<TransferState*>(state);
  const std::size_t length = size * count;
  transfer.lastHeard = Clock::now();
  const bool keepGoing = transfer.relay.onBodyBytes(std::string_view(data, length));
  return keepGoing ? length : 0;  // anything short of length ends the transfer
}

std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* state) {
  auto& transfer = *static_cast<TransferState*>(state);
  const std::size_t length = size * count;
  transfer.lastHeard = Clock::now();
  transfer.relay.onHeaderLine(std::string_view(data, length));
  return length;
}

bool heardWithin(const TransferState& transfer, Clock::time_point now) {
  return now - transfer.lastHeard < transfer.idleLimit;
}

// Called by libcurl at least once a second while the transfer runs, and
// several times a transfer however short it is: the connections are asked
// only when the callbacks alone say the server fell silent.
int checkIdle(void* state, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<TransferState*>(state);
  const Clock::time_point now = Clock::now();
  if (heardWithin(transfer, now)) return 0;
  if (const std::optional<Clock::time_point> received = transfer.connections.lastReceived()) {
    transfer.lastHeard = std::max(transfer.lastHeard, *received);
  }
  if (heardWithin(transfer, now)) return 0;
  transfer.idledOut = true;
  return 1;
}

// A TLS record starts with its type (20 to 24) and the major version 3;
// an answer in plain HTTP starts "HTTP/".
bool looksLikeTlsRecord(const unsigned char* header, std::size_t length) {
  return length >= 2 && header[0] >= 20 && header[0] <= 24 && header[1] == 3;
}

// OpenSSL shows each record's header it receives before it checks it, so
// a handshake that fails on a server that does not speak TLS can say so,
// where OpenSSL's own words ("wrong version number") would not.
void watchRecords(int written, int, int contentType, const void* bytes, std::size_t length, SSL*, void* state) {
  if (written != 0 || contentType != SSL3_RT_HEADER) return;
  if (!looksLikeTlsRecord(static_cast<const unsigned char*>(bytes), length)) {
    static_cast<TransferState*>(state)->answeredInPlain = true;
  }
}

// Called for each TLS connection before its handshake: the connection
// trusts the client's shared store (see setLimits), and its records are
// watched for an answer that is no TLS.
CURLcode trustSharedStore(CURL*, void* sslContext, void* state) {
  auto& transfer = *static_cast<TransferState*>(state);
  const LoadedStore& loaded = transfer.trust.get();
  if (!loaded.store) {
    transfer.trustUnreadable = true;
    return CURLE_SSL_CACERT_BADFILE;
  }
  auto* context = static_cast<SSL_CTX*>(sslContext);
  SSL_CTX_set1_cert_store(context, loaded.store.get());  // only counts a reference
  SSL_CTX_set_msg_callback(context, &watchRecords);
  SSL_CTX_set_msg_callback_arg(context, state);
  return CURLE_OK;
}

// Collects whether every option took, so that one check covers them all.
class EasyOptions {
 public:
  explicit EasyOptions(CURL* easy) : easy_(easy) {}
  template <typename Value>
  void set(CURLoption option, Value value) {
    allTook_ = curl_easy_setopt(easy_, option, value) == CURLE_OK && allTook_;
  }
  bool allTook() const { return allTook_; }
  // For a setting the transfer can do without.
  template <typename Value>
  void setIfPossible(CURLoption option, Value value) {
    curl_easy_setopt(easy_, option, value);
  }

 private:
  CURL* easy_;
  bool allTook_ = true;
};

void setRequest(EasyOptions& options, const LinkParts& link, const std::string& url, const HeaderList& headers) {
  options.set(CURLOPT_URL, url.c_str());
  options.set(CURLOPT_HTTPHEADER, headers.get());
  options.set(CURLOPT_PATH_AS_IS, 1L);  // the target is already resolved as it must be sent
  options.set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  options.set(CURLOPT_USERAGENT, FetchUserAgent);
  options.set(CURLOPT_PROTOCOLS_STR, WebProtocols);
  if (!link.user.empty() || !link.password.empty()) {
    options.set(CURLOPT_USERNAME, link.user.c_str());
    options.set(CURLOPT_PASSWORD, link.password.c_str());
    // More than one scheme allowed: libcurl waits for the server's
    // challenge before it sends any credentials.
    options.set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
  }
}

void setAnswerHandling(EasyOptions& options, const LinkParts& link, const FetchSettings& settings,
                       TransferState& state) {
  options.set(CURLOPT_FOLLOWLOCATION, 1L);
  options.set(CURLOPT_MAXREDIRS, settings.maxRedirects);
  options.set(CURLOPT_REDIR_PROTOCOLS_STR, WebProtocols);
  options.set(CURLOPT_HTTP_CONTENT_DECODING, 0L);
  // Plain HTTP reads up to the largest chunk at a time: libcurl's 16 KiB
  // default takes six times the system calls and callbacks on a large page.
  // A TLS read gives at most one record, 16 KiB, whatever the buffer, so
  // HTTPS keeps the default: the larger buffer saved no call there and held
  // 84 KiB more for each connection open at once, a third of what the peak
  // memory of a long HTTPS batch grew by. A handle that still holds its
  // receive buffer from an earlier transfer (libcurl keeps it after some
  // failures, such as a redirect it refused to follow) refuses a new size
  // and reads in its default size instead.
  if (link.scheme == "http") options.setIfPossible(CURLOPT_BUFFERSIZE, static_cast<long>(LargestChunk));
  // Read to the end of the connection: Content-Length is only a hint.
  options.set(CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
  options.set(CURLOPT_WRITEFUNCTION, &receiveBody);
  options.set(CURLOPT_WRITEDATA, static_cast<void*>(&state));
  options.set(CURLOPT_HEADERFUNCTION, &receiveHeader);
  options.set(CURLOPT_HEADERDATA, static_cast<void*>(&state));
}

void setLimits(EasyOptions& options, const FetchSettings& settings, TransferState& state) {
  options.set(CURLOPT_NOSIGNAL, 1L);  // fetches run on several threads
#if CURL_AT_LEAST_VERSION(7, 87, 0)
  // A transfer that ends while its name is still being looked up (its
  // connect time-out, a stop) leaves the lookup's thread to finish alone,
  // instead of waiting for it on the thread that ends the transfer: on the
  // event loop, that wait would hold every other transfer.
  options.set(CURLOPT_QUICK_EXIT, 1L);
#endif
  // Every connection ends with its transfer: none is left open in the
  // handle for a later fetch to pick up.
  options.set(CURLOPT_FORBID_REUSE, 1L);
  options.set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
  options.set(CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeout.count()));
  options.set(CURLOPT_NOPROGRESS, 0L);
  options.set(CURLOPT_XFERINFOFUNCTION, &checkIdle);
  options.set(CURLOPT_XFERINFODATA, static_cast<void*>(&state));
  options.set(CURLOPT_SOCKOPTFUNCTION, &ConnectionWatch::onSocketOpened);
  options.set(CURLOPT_SOCKOPTDATA, static_cast<void*>(&state.connections));
  options.set(CURLOPT_CLOSESOCKETFUNCTION, &ConnectionWatch::onSocketClosing);
  options.set(CURLOPT_CLOSESOCKETDATA, static_cast<void*>(&state.connections));
  options.set(CURLOPT_SSL_VERIFYPEER, 1L);
  options.set(CURLOPT_SSL_VERIFYHOST, 2L);
  // libcurl is given no certificates to read, which it would do again for
  // every connection: each connection gets the shared store instead.
  options.set(CURLOPT_CAINFO, static_cast<const char*>(nullptr));
  options.set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  options.set(CURLOPT_SSL_CTX_FUNCTION, &trustSharedStore);
  options.set(CURLOPT_SSL_CTX_DATA, static_cast<void*>(&state));
}

bool isRedirect(long status) { return status >= 300 && status < 400; }

// Ending the transfer because the receiver knows enough is no failure, and
// neither is the rest of an announced body that was never read.
FetchFailure failureOf(CURLcode code, const TransferState& state, long status) {
  if (state.relay.stoppedEarly()) return FetchFailure::None;
  if (state.relay.capReached()) return FetchFailure::BodyCapReached;
  if (state.idledOut) return FetchFailure::TimedOut;
  // The link's own scheme was checked before, so libcurl's "unsupported
  // protocol" means a redirect elsewhere, or an answer that is no HTTP at all.
  if (code == CURLE_UNSUPPORTED_PROTOCOL && !isRedirect(status)) return FetchFailure::TransferBroken;
  if (code != CURLE_OK) return fetchFailureFor(code);
  const bool whole = state.relay.headEnded() && !state.relay.arrivedShort();
  return whole ? FetchFailure::None : FetchFailure::TransferBroken;
}

// Whether libcurl's code is the reason the fetch gives, so that its error
// text speaks of the failure rather than of a transfer ended on purpose.
bool failedInLibcurl(CURLcode code, const TransferState& state) {
  return code != CURLE_OK && !state.relay.stoppedEarly() && !state.relay.capReached() && !state.idledOut;
}

// For a fetch that timed out: which wait ran out. libcurl's connect time-out
// covers the TLS handshake too, and, when the whole fetch's limit is the
// shorter, it applies while connecting.
std::optional<ExpiredWait> expiredWaitOf(CURL* easy, const FetchSettings& settings, const TransferState& state) {
  using enum ExpiredWait::Kind;
  if (state.idledOut) return ExpiredWait{Silence, settings.idleTimeout};
  curl_off_t readyAfter = 0;  // microseconds until the request could go out; 0 while it could not
  curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &readyAfter);
  if (readyAfter == 0) return ExpiredWait{Connect, std::min(settings.connectTimeout, settings.totalTimeout)};
  return ExpiredWait{Total, settings.totalTimeout};
}

long connectError(CURL* easy) {
  long error = 0;
  curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &error);
  return error;
}

std::string urlPart(CURLU* url, CURLUPart part, unsigned int flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, flags) != CURLUE_OK) return {};
  const std::string copy(text);
  curl_free(text);
  return copy;
}

// The host and port of the last link libcurl tried (after redirects, the
// last one), and the proxy the environment names for it.
void noteWhereItWent(CURL* easy, FetchDetails& details) {
  const char* effective = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) != CURLE_OK || effective == nullptr) return;
  const UrlHandle url(curl_url(), &curl_url_cleanup);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, effective, 0) != CURLUE_OK) return;
  const std::string host = urlPart(url.get(), CURLUPART_HOST);
  details.peer = host + ":" + urlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  details.proxy = proxyFromEnvironment(urlPart(url.get(), CURLUPART_SCHEME), host, &processEnvironment);
}

// Runs the transfer to its end, as curl_easy_perform does, but starting
// with the work rather than with a wait: the first wait of
// curl_easy_perform can find no connection to wait for yet, and only
// polls its wake-up pair, a system call a fetch that a batch could spare.
// A transfer that is stopped is taken off the multi handle unfinished, which
// ends it whatever state it is in, the name lookup included.
CURLcode perform(const TransferHandle& handle, const std::atomic<bool>& stopping) {
  if (stopping) return CURLE_ABORTED_BY_CALLBACK;
  if (curl_multi_add_handle(handle.multi, handle.easy) != CURLM_OK) return CURLE_FAILED_INIT;
  int running = 0;
  CURLMcode step = curl_multi_perform(handle.multi, &running);
  while (step == CURLM_OK && running > 0 && !stopping) {
    // At most a second, so that the idle check, and the check for a stop,
    // run at least that often.
    step = curl_multi_wait(handle.multi, nullptr, 0, 1000, nullptr);
    if (step == CURLM_OK) step = curl_multi_perform(handle.multi, &running);
  }
  CURLcode code = step == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
  if (stopping) code = CURLE_ABORTED_BY_CALLBACK;
  int left = 0;
  while (const CURLMsg* message = curl_multi_info_read(handle.multi, &left)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == handle.easy) code = message->data.result;
  }
  curl_multi_remove_handle(handle.multi, handle.easy);
  return code;
}

}  // namespace

// What the handle's options point to while the handle lives.
struct PreparedTransfer::State {
  State(CURL* easy, ConnectionWatch& connections, const LinkParts& link, const FetchSettings& settings,
        SharedTrustStore& trust, BodyReceiver& receiver)
      : transfer(settings, connections, trust, receiver), easy(easy), settings(settings), url(requestUrl(link)) {}

  TransferState transfer;
  CURL* const easy;
  const FetchSettings& settings;
  std::array<char, CURL_ERROR_SIZE> errorText{};
  const std::string url;
  const HeaderList headers = headersLeftOut();
  bool ready = false;
};

PreparedTransfer::PreparedTransfer(CURL* easy, ConnectionWatch& connections, const LinkParts& link,
                                   const FetchSettings& settings, SharedTrustStore& trust, BodyReceiver& receiver)
    : state_(std::make_unique<State>(easy, connections, link, settings, trust, receiver)) {
  EasyOptions options(easy);
  setRequest(options, link, state_->url, state_->headers);
  setAnswerHandling(options, link, settings, state_->transfer);
  setLimits(options, settings, state_->transfer);
  options.set(CURLOPT_ERRORBUFFER, state_->errorText.data());
  state_->ready = state_->headers && options.allTook();
}

PreparedTransfer::~PreparedTransfer() = default;
PreparedTransfer::PreparedTransfer(PreparedTransfer&&) noexcept = default;

bool PreparedTransfer::ready() const { return state_->ready; }

FetchOutcome PreparedTransfer::outcome(CURLcode code) const {
  const TransferState& state = state_->transfer;
  CURL* const easy = state_->easy;
  FetchOutcome outcome;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.status);
  outcome.failure = failureOf(code, state, outcome.status);
  outcome.stoppedEarly = state.relay.stoppedEarly();
  noteWhereItWent(easy, outcome.details);
  if (failedInLibcurl(code, state)) {
    outcome.details.clientMessage = clientMessageFor(code, state_->errorText.data(), state.relay.headEnded());
    outcome.details.detail = failureDetailFor(code, connectError(easy), state.answeredInPlain);
  }
  if (outcome.failure == FetchFailure::TimedOut) {
    outcome.details.expiredWait = expiredWaitOf(easy, state_->settings, state);
  }
  if (state.trustUnreadable) {
    outcome.details.clientMessage = "cannot read the trusted certificates: " + state.trust.get().error;
  }
  outcome.details.retryAfter = retryAfterOf(easy);
  return outcome;
}

FetchOutcome runTransfer(const TransferHandle& handle, const LinkParts& link, const FetchSettings& settings,
                         SharedTrustStore& trust, BodyReceiver& receiver, const std::atomic<bool>& stopping) {
  const PreparedTransfer prepared(handle.easy, handle.connections, link, settings, trust, receiver);
  if (!prepared.ready()) return FetchOutcome{{}, FetchFailure::ClientUnavailable, 0};
  return prepared.outcome(perform(handle, stopping));
}

}  // namespace drovane
