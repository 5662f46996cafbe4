/*
 * Gives each ReasonCode the batch window's wording and builds a report's whole reason from that
 * wording, the peer and the HTTP status. wordsOf holds every phrase as escaped GBK bytes. It also
 * gives, for the reasons whose verb takes the peer as its object, that verb as well. withPeer
 * chooses between verb and peer, words with the peer in brackets, or the words alone. reasonText
 * adds the status prefix for an error status, while reasonPhrase passes on just the plain words.
 */
#include "ui/batch/reason_texts.h"

namespace drovane {
namespace {

// HTTP 状态
constexpr std::string_view HttpStatusWords = "HTTP \xD7\xB4\xCC\xAC";
// ，
constexpr std::string_view Comma = "\xA3\xAC";
// （ and ）
constexpr std::string_view OpenBracket = "\xA3\xA8";
constexpr std::string_view CloseBracket = "\xA3\xA9";

// A reason's words: on their own, and, for the reasons whose verb takes the
// peer as its object, the verb that goes before it ("无法连接 host:port");
// any other reason names its peer in brackets after its words.
struct ReasonWords {
  std::string_view plain;
  // Defaults to empty, so a one-element return leaves it empty, and withPeer then falls back to
  // putting the peer in brackets.
  std::string_view beforePeer = {};
};

// Returns string_views into literals with static storage, so the phrases outlive any call.
ReasonWords wordsOf(ReasonCode code) {
  using enum ReasonCode;
  switch (code) {
    // None's plain words are empty, which is what reasonPhrase hands back for it.
    case None: return {};
    // 输入为空
    case EmptyInput: return {"\xCA\xE4\xC8\xEB\xCE\xAA\xBF\xD5"};
    // 输入过长
    case LineTooLong: return {"\xCA\xE4\xC8\xEB\xB9\xFD\xB3\xA4"};
    // 无法读取此行
    case UnreadableInput: return {"\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1\xB4\xCB\xD0\xD0"};
    // 无法判断方向：既不是短链接也不是长链接
    case UnknownDirection:
      return {"\xCE\xDE\xB7\xA8\xC5\xD0\xB6\xCF\xB7\xBD\xCF\xF2\xA3\xBA\xBC\xC8\xB2\xBB\xCA\xC7\xB6\xCC\xC1\xB4\xBD\xD3"
              "\xD2\xB2\xB2\xBB\xCA\xC7\xB3\xA4\xC1\xB4\xBD\xD3"};
    // 这是短链接，应做短→长转换
    case ShortLinkGivenAsLong:
      return {"\xD5\xE2\xCA\xC7\xB6\xCC\xC1\xB4\xBD\xD3\xA3\xAC\xD3\xA6\xD7\xF6\xB6\xCC\xA1\xFA\xB3\xA4\xD7\xAA\xBB\xBB"};
    // 这是长链接，应做长→短转换
    case LongLinkGivenAsShort:
      return {"\xD5\xE2\xCA\xC7\xB3\xA4\xC1\xB4\xBD\xD3\xA3\xAC\xD3\xA6\xD7\xF6\xB3\xA4\xA1\xFA\xB6\xCC\xD7\xAA\xBB\xBB"};
    // 链接无效
    case InvalidLink: return {"\xC1\xB4\xBD\xD3\xCE\xDE\xD0\xA7"};
    // 协议不是 http 或 https
    case UnsupportedScheme: return {"\xD0\xAD\xD2\xE9\xB2\xBB\xCA\xC7 http \xBB\xF2 https"};
    // 无法启动 HTTP 客户端
    case ClientUnavailable: return {"\xCE\xDE\xB7\xA8\xC6\xF4\xB6\xAF HTTP \xBF\xCD\xBB\xA7\xB6\xCB"};
    // 无法解析主机名; 无法解析 host:port
    case ResolveFailed: return {"\xCE\xDE\xB7\xA8\xBD\xE2\xCE\xF6\xD6\xF7\xBB\xFA\xC3\xFB", "\xCE\xDE\xB7\xA8\xBD\xE2\xCE\xF6"};
    // 无法连接; 无法连接 host:port
    case ConnectFailed: return {"\xCE\xDE\xB7\xA8\xC1\xAC\xBD\xD3", "\xCE\xDE\xB7\xA8\xC1\xAC\xBD\xD3"};
    // 连接被拒绝
    case ConnectionRefused: return {"\xC1\xAC\xBD\xD3\xB1\xBB\xBE\xDC\xBE\xF8"};
    // TLS 握手失败
    case TlsFailed: return {"TLS \xCE\xD5\xCA\xD6\xCA\xA7\xB0\xDC"};
    // 服务器不使用 TLS，可能是普通 HTTP 端口
    case NotTls:
      return {"\xB7\xFE\xCE\xF1\xC6\xF7\xB2\xBB\xCA\xB9\xD3\xC3 TLS\xA3\xAC\xBF\xC9\xC4\xDC\xCA\xC7"
              "\xC6\xD5\xCD\xA8 HTTP \xB6\xCB\xBF\xDA"};
    // 证书不受信任
    case CertificateUntrusted: return {"\xD6\xA4\xCA\xE9\xB2\xBB\xCA\xDC\xD0\xC5\xC8\xCE"};
    // 超时
    case TimedOut: return {"\xB3\xAC\xCA\xB1"};
    // 重定向次数过多
    case TooManyRedirects: return {"\xD6\xD8\xB6\xA8\xCF\xF2\xB4\xCE\xCA\xFD\xB9\xFD\xB6\xE0"};
    // 页面超过大小限制
    case BodyTooLarge: return {"\xD2\xB3\xC3\xE6\xB3\xAC\xB9\xFD\xB4\xF3\xD0\xA1\xCF\xDE\xD6\xC6"};
    // 传输中断
    case TransferBroken: return {"\xB4\xAB\xCA\xE4\xD6\xD0\xB6\xCF"};
    // Only the words, with no number: reasonText builds the numbered form through statusText and
    // never calls withPeer for this code.
    case HttpStatus: return {HttpStatusWords};
    // 页面中没有找到所需的标记
    case MarkerMissing:
      return {"\xD2\xB3\xC3\xE6\xD6\xD0\xC3\xBB\xD3\xD0\xD5\xD2\xB5\xBD\xCB\xF9\xD0\xE8\xB5\xC4\xB1\xEA\xBC\xC7"};
    // 页面中的标记后没有值
    case EmptyValue: return {"\xD2\xB3\xC3\xE6\xD6\xD0\xB5\xC4\xB1\xEA\xBC\xC7\xBA\xF3\xC3\xBB\xD3\xD0\xD6\xB5"};
    // 页面中的值过长，不是真实的分享
    case ValueTooLong:
      return {"\xD2\xB3\xC3\xE6\xD6\xD0\xB5\xC4\xD6\xB5\xB9\xFD\xB3\xA4\xA3\xAC\xB2\xBB\xCA\xC7\xD5\xE6\xCA\xB5\xB5\xC4"
              "\xB7\xD6\xCF\xED"};
    // 已停止
    case Stopped: return {"\xD2\xD1\xCD\xA3\xD6\xB9"};
    // 本次运行未处理到此链接
    case NotReached: return {"\xB1\xBE\xB4\xCE\xD4\xCB\xD0\xD0\xCE\xB4\xB4\xA6\xC0\xED\xB5\xBD\xB4\xCB\xC1\xB4\xBD\xD3"};
  }
  // Reached only for a value that no case names, such as an integer cast to ReasonCode, and it
  // yields empty words.
  return {};
}

// For example, 404 gives the status words, one space, then "404".
std::string statusText(long status) { return std::string(HttpStatusWords).append(" ").append(std::to_string(status)); }

std::string withPeer(ReasonWords words, std::string_view peer) {
  // Without a peer, even a reason that has a verb form gives its plain words: ConnectFailed with
  // no peer gives exactly its plain phrase.
  if (peer.empty()) return std::string(words.plain);
  // The verb, one space, then the peer, for example the resolve verb followed by "
  // share.test:443".
  if (!words.beforePeer.empty()) return std::string(words.beforePeer).append(" ").append(peer);
  // The bracket constants go directly after the words and around the peer, with no space between
  // them.
  return std::string(words.plain).append(OpenBracket).append(peer).append(CloseBracket);
}

}  // namespace

std::string_view reasonPhrase(ReasonCode code) { return wordsOf(code).plain; }

std::string reasonText(const LinkReport& report) {
  // A converted report has no reason, whatever its code, status or peer hold.
  if (report.outcome == Outcome::Converted) return {};
  // When the status itself is the reason, the text is the status alone and any peer goes unnamed.
  if (report.code == ReasonCode::HttpStatus) return statusText(report.status);
  const std::string reason = withPeer(wordsOf(report.code), report.peer);
  // In the tests, status 0 (nothing received) and status 200 leave the reason alone, while 503
  // gets the prefix.
  if (!isErrorStatus(report.status)) return reason;
  // For example, TransferBroken with 503 gives the status words and 503, the Comma constant, then
  // the phrase with no space.
  return statusText(report.status).append(Comma).append(reason);
}

}  // namespace drovane
