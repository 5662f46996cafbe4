/*
 * Defines the GBK texts the commands show and assembles the help from them. Every non-ASCII byte
 * is written as an escape. The help is joined once, at static initialisation, from label texts,
 * sample links made by link_forms, the toolchain name given at build time, and CR LF line ends.
 */
#include "ui/main/command_texts.h"

#include "convert/link_forms.h"

namespace drovane {
namespace {

// Ends every help line, the last one included. crlfLines in the tests therefore finds no text
// after the final CR LF.
constexpr std::string_view Crlf = "\r\n";
// The test requires the short link built from this code to end in exactly eight alphanumeric
// characters.
constexpr std::string_view SampleShareCode = "aB3dE5fG";
constexpr std::string_view SampleShareId = "12345678";
constexpr std::string_view SampleUserKey = "3456789012";
constexpr std::string_view AuthorPageHost = "ulmaro.example.com";
// DROVANE_TOOLCHAIN_NAME must expand to a string literal, because it initialises a constexpr
// string_view.
constexpr std::string_view ToolchainName = DROVANE_TOOLCHAIN_NAME;

// 编译，请添加信任
constexpr std::string_view BuiltWithAskTrustText = "\xB1\xE0\xD2\xEB\xA3\xAC\xC7\xEB\xCC\xED\xBC\xD3\xD0\xC5\xC8\xCE";
// 将Teskora网盘的短链地址和长链地址相互转换
constexpr std::string_view PurposeText =
    "\xBD\xABTeskora\xCD\xF8\xC5\xCC\xB5\xC4\xB6\xCC\xC1\xB4\xB5\xD8\xD6\xB7\xBA\xCD\xB3\xA4\xC1\xB4\xB5\xD8\xD6\xB7"
    "\xCF\xE0\xBB\xA5\xD7\xAA\xBB\xBB";
// 短链接：
constexpr std::string_view ShortLinkLabel = "\xB6\xCC\xC1\xB4\xBD\xD3\xA3\xBA";
// 长链接：
constexpr std::string_view LongLinkLabel = "\xB3\xA4\xC1\xB4\xBD\xD3\xA3\xBA";
// 优势：长链接在Teskora贴吧发贴不被系统删帖 （转换短链必须公开链接）
constexpr std::string_view AdvantageText =
    "\xD3\xC5\xCA\xC6\xA3\xBA\xB3\xA4\xC1\xB4\xBD\xD3\xD4\xDATeskora\xCC\xF9\xB0\xC9\xB7\xA2\xCC\xF9\xB2\xBB\xB1\xBB"
    "\xCF\xB5\xCD\xB3\xC9\xBE\xCC\xFB \xA3\xA8\xD7\xAA\xBB\xBB\xB6\xCC\xC1\xB4\xB1\xD8\xD0\xEB\xB9\xAB\xBF\xAA\xC1\xB4"
    "\xBD\xD3\xA3\xA9";
// 更新地址：
constexpr std::string_view UpdateAddressLabel = "\xB8\xFC\xD0\xC2\xB5\xD8\xD6\xB7\xA3\xBA";

}  // namespace

// 请输入Teskora网盘公开分享【短】链接
const std::string_view AskForShortLinkText =
    "\xC7\xEB\xCA\xE4\xC8\xEBTeskora\xCD\xF8\xC5\xCC\xB9\xAB\xBF\xAA\xB7\xD6\xCF\xED\xA1\xBE\xB6\xCC\xA1\xBF\xC1\xB4"
    "\xBD\xD3";
// 请输入Teskora网盘公开分享【长】链接
const std::string_view AskForLongLinkText =
    "\xC7\xEB\xCA\xE4\xC8\xEBTeskora\xCD\xF8\xC5\xCC\xB9\xAB\xBF\xAA\xB7\xD6\xCF\xED\xA1\xBE\xB3\xA4\xA1\xBF\xC1\xB4"
    "\xBD\xD3";
// 错误
const std::string_view ConversionFailedText = "\xB4\xED\xCE\xF3";
// 复制Teskora网盘短链地址成功
const std::string_view ShortLinkCopiedText =
    "\xB8\xB4\xD6\xC6Teskora\xCD\xF8\xC5\xCC\xB6\xCC\xC1\xB4\xB5\xD8\xD6\xB7\xB3\xC9\xB9\xA6";
// 复制Teskora网盘长链地址成功
const std::string_view LongLinkCopiedText =
    "\xB8\xB4\xD6\xC6Teskora\xCD\xF8\xC5\xCC\xB3\xA4\xC1\xB4\xB5\xD8\xD6\xB7\xB3\xC9\xB9\xA6";
// 复制Teskora网盘短链地址失败
const std::string_view ShortLinkCopyFailedText =
    "\xB8\xB4\xD6\xC6Teskora\xCD\xF8\xC5\xCC\xB6\xCC\xC1\xB4\xB5\xD8\xD6\xB7\xCA\xA7\xB0\xDC";
// 复制Teskora网盘长链地址失败
const std::string_view LongLinkCopyFailedText =
    "\xB8\xB4\xD6\xC6Teskora\xCD\xF8\xC5\xCC\xB3\xA4\xC1\xB4\xB5\xD8\xD6\xB7\xCA\xA7\xB0\xDC";
// 信息：
const std::string_view MessageBoxCaption = "\xD0\xC5\xCF\xA2\xA3\xBA";

// Defined above HelpText. Within this file, initialisation runs top to bottom, so the sample link
// exists before the help is joined.
const Text SampleShortLink = makeShortLink(SampleShareCode);

const Text HelpText = joinTexts({
    ToolchainName, BuiltWithAskTrustText, Crlf,
    Crlf,
    PurposeText, Crlf,
    Crlf,
    ShortLinkLabel, SampleShortLink, Crlf,
    Crlf,
    LongLinkLabel, Crlf,
    makeLongLink(SampleShareId, SampleUserKey), Crlf,
    Crlf,
    AdvantageText, Crlf,
    Crlf,
    UpdateAddressLabel, AuthorPageHost, Crlf,
});

}  // namespace drovane
