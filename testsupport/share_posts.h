// Share links as people post them on forums and in chats, each post with
// the (link, extraction code) pairs a reader of it finds: the recogniser's
// table, and the command line's when it runs the same posts end to end.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace drovane::testing {

using LinkAndCode = std::pair<std::string, std::string>;  // code empty: none

struct SharePost {
  const char* what;
  std::string text;
  std::vector<LinkAndCode> found;
};

inline const std::vector<SharePost>& sharePosts() {
  const std::string a = "http://pan.teskora.com/s/1Aa2Bb3Cc";
  const std::string b = "http://pan.teskora.com/s/1Dd4Ee5Ff";
  const std::string longLink = "http://pan.teskora.com/share/link?shareid=123&uk=456";
  const std::string gbkLink = "\xC1\xB4\xBD\xD3";                    // 链接
  const std::string gbkCode = "\xCC\xE1\xC8\xA1\xC2\xEB\xA3\xBA";    // 提取码：
  static const std::vector<SharePost> posts{
      {"提取码 and a full-width colon", "链接：" + a + " 提取码：k3m9", {{a, "k3m9"}}},
      {"提取码 and a half-width colon", a + " 提取码: k3m9", {{a, "k3m9"}}},
      {"traditional 提取碼", a + "\n提取碼：k3m9", {{a, "k3m9"}}},
      {"密码 glued to the link", a + "密码:ab12", {{a, "ab12"}}},
      {"密碼 with nothing before the code", a + " 密碼ab12", {{a, "ab12"}}},
      {"访问码", a + " 访问码：5y6u", {{a, "5y6u"}}},
      {"訪問碼 and a space", a + " 訪問碼 5y6u", {{a, "5y6u"}}},
      {"code in capitals", a + " CODE: Zx9Y", {{a, "Zx9Y"}}},
      {"pwd", a + " (pwd:Zx9Y)", {{a, "Zx9Y"}}},
      {"a word that ends in code is no label", a + " barcode abcd", {{a, ""}}},
      {"the code on the next line", "链接：" + a + "\n提取码：k3m9\n", {{a, "k3m9"}}},
      {"the code after blank lines", a + "\r\n\r\n　\r\n提取码：k3m9", {{a, "k3m9"}}},
      {"the code two lines down is not its own", a + "\n文件很大\n提取码：k3m9", {{a, ""}}},
      {"two links on one line, one code", a + " " + b + " 提取码：k3m9", {{a, ""}, {b, "k3m9"}}},
      {"a code only for the next link", a + "\n" + b + " 提取码：k3m9", {{a, ""}, {b, "k3m9"}}},
      {"each link its own code", a + " 提取码：k3m9\n" + b + " 提取码：q7w2", {{a, "k3m9"}, {b, "q7w2"}}},
      {"the code in the link", b + "?pwd=q7w2 看这个", {{b + "?pwd=q7w2", "q7w2"}}},
      {"the link's code and a label repeating it", b + "?pwd=q7w2 提取码: q7w2", {{b + "?pwd=q7w2", "q7w2"}}},
      {"the link's code wins over another", b + "?pwd=q7w2 提取码: zzzz", {{b + "?pwd=q7w2", "q7w2"}}},
      {"a long link's own code", longLink + "&pwd=ab12", {{longLink + "&pwd=ab12", "ab12"}}},
      {"a GBK post", gbkLink + a + " " + gbkCode + "k3m9", {{a, "k3m9"}}},
      {"full-width spaces around the code", a + "　提取码：　k3m9　", {{a, "k3m9"}}},
      {"a trailing full-width bracket", a + "（提取码：k3m9）", {{a, "k3m9"}}},
      {"a signature after the code", a + " 提取码：k3m9 --来自Teskora网盘超级会员V2的分享", {{a, "k3m9"}}},
      {"a signature glued to the code", a + " 提取码：k3m9--来自Teskora网盘的分享", {{a, "k3m9"}}},
      {"a code longer than the service's", a + " 提取码：k3m9x", {{a, ""}}},
      {"a code shorter than the service's", a + " 提取码：k3m", {{a, ""}}},
      {"a pwd parameter too long", b + "?pwd=q7w2x", {{b, ""}}},
      {"no codes at all", "看这两个：" + a + "，还有" + longLink + "。", {{a, ""}, {longLink, ""}}},
      {"no scheme", "链接：pan.teskora.com/s/1Aa2Bb3Cc 提取码：k3m9", {{"pan.teskora.com/s/1Aa2Bb3Cc", "k3m9"}}},
      {"no scheme, long", "pan.teskora.com/share/link?shareid=123&uk=456",
       {{"pan.teskora.com/share/link?shareid=123&uk=456", ""}}},
      {"https", "https://pan.teskora.com/s/1Aa2Bb3Cc?pwd=k3m9", {{"https://pan.teskora.com/s/1Aa2Bb3Cc?pwd=k3m9", "k3m9"}}},
      {"no scheme on another host", "see example.com/s/abcd and www.pan.teskora.com/s/abcd", {}},
  };
  return posts;
}

}  // namespace drovane::testing
