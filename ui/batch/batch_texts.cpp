/*
 * Holds the batch window's texts as constant byte strings and builds the composite ones by
 * appending numbers and names to them. Fixed tables serve lookups: column headers and state names
 * by enum value, and save problems by a linear search that falls back to the system's error
 * message. progressText formats its time left through durationText. missingClientText passes the
 * file name through asciiShown before appending it.
 */
#include "ui/batch/batch_texts.h"

#include <array>
#include <utility>

namespace drovane {
namespace {

// 个链接
constexpr std::string_view LinksCounted = "\xB8\xF6\xC1\xB4\xBD\xD3";
// 找到
constexpr std::string_view Found = "\xD5\xD2\xB5\xBD";
// 未找到链接
constexpr std::string_view NoLinksFound = "\xCE\xB4\xD5\xD2\xB5\xBD\xC1\xB4\xBD\xD3";
// 已完成
constexpr std::string_view Done = "\xD2\xD1\xCD\xEA\xB3\xC9";
// ，失败
constexpr std::string_view CommaFailed = "\xA3\xAC\xCA\xA7\xB0\xDC";
// ，剩余约
constexpr std::string_view CommaTimeLeft = "\xA3\xAC\xCA\xA3\xD3\xE0\xD4\xBC";
// 分
constexpr std::string_view MinutesUnit = "\xB7\xD6";
// 秒
constexpr std::string_view SecondsUnit = "\xC3\xEB";
// 已复制
constexpr std::string_view Copied = "\xD2\xD1\xB8\xB4\xD6\xC6";
// 个结果
constexpr std::string_view ResultsCounted = "\xB8\xF6\xBD\xE1\xB9\xFB";
// 已保存到
constexpr std::string_view SavedTo = "\xD2\xD1\xB1\xA3\xB4\xE6\xB5\xBD";
// 无法保存：
constexpr std::string_view CannotSave = "\xCE\xDE\xB7\xA8\xB1\xA3\xB4\xE6\xA3\xBA";
// 无法打开：
constexpr std::string_view CannotOpen = "\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xAA\xA3\xBA";

// 无法加载 HTTP 模块
constexpr std::string_view CannotLoadClient = "\xCE\xDE\xB7\xA8\xBC\xD3\xD4\xD8 HTTP \xC4\xA3\xBF\xE9";
// ：缺少
constexpr std::string_view ColonMissing = "\xA3\xBA\xC8\xB1\xC9\xD9 ";
// ，不能转换链接
constexpr std::string_view CommaCannotConvert = "\xA3\xAC\xB2\xBB\xC4\xDC\xD7\xAA\xBB\xBB\xC1\xB4\xBD\xD3";
// ；
constexpr std::string_view Semicolon = "\xA3\xBB";

// 链接, 提取码, 方向, 结果, 状态, HTTP, 次数, 原因
constexpr std::array<std::string_view, BatchColumnCount> ColumnHeaders = {
    "\xC1\xB4\xBD\xD3", "\xCC\xE1\xC8\xA1\xC2\xEB", "\xB7\xBD\xCF\xF2", "\xBD\xE1\xB9\xFB",
    "\xD7\xB4\xCC\xAC", "HTTP",                     "\xB4\xCE\xCA\xFD", "\xD4\xAD\xD2\xF2"};

// 等待, 获取中, 已转换, 失败
constexpr std::array<std::string_view, RowStateCount> StateNames = {
    "\xB5\xC8\xB4\xFD", "\xBB\xF1\xC8\xA1\xD6\xD0", "\xD2\xD1\xD7\xAA\xBB\xBB", "\xCA\xA7\xB0\xDC"};

// Every SaveProblem but None and Other, whose words are the system's.
constexpr std::pair<SaveProblem, std::string_view> SaveProblemTexts[] = {
    // 磁盘空间不足
    {SaveProblem::NoSpace, "\xB4\xC5\xC5\xCC\xBF\xD5\xBC\xE4\xB2\xBB\xD7\xE3"},
    // 没有权限
    {SaveProblem::PermissionDenied, "\xC3\xBB\xD3\xD0\xC8\xA8\xCF\xDE"},
    // 文件是只读的
    {SaveProblem::ReadOnlyFile, "\xCE\xC4\xBC\xFE\xCA\xC7\xD6\xBB\xB6\xC1\xB5\xC4"},
    // 文件系统是只读的
    {SaveProblem::ReadOnlyFileSystem, "\xCE\xC4\xBC\xFE\xCF\xB5\xCD\xB3\xCA\xC7\xD6\xBB\xB6\xC1\xB5\xC4"},
    // 文件夹不存在
    {SaveProblem::FolderMissing, "\xCE\xC4\xBC\xFE\xBC\xD0\xB2\xBB\xB4\xE6\xD4\xDA"},
    // 文件名太长
    {SaveProblem::NameTooLong, "\xCE\xC4\xBC\xFE\xC3\xFB\xCC\xAB\xB3\xA4"},
};

// Splits the time into whole minutes and the remaining seconds. Under a minute, e.g. 45 s, only
// the seconds and SecondsUnit show.
std::string durationText(std::chrono::seconds left) {
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(left);
  const long long seconds = (left - minutes).count();
  // duration_cast truncates, so minutes holds whole minutes and seconds the remainder from 0 to
  // 59.
  if (minutes.count() == 0) return std::to_string(seconds).append(SecondsUnit);
  std::string text = std::to_string(minutes.count()).append(MinutesUnit);
  // Pads the seconds to two digits: 65 s becomes 1, MinutesUnit, 05, SecondsUnit.
  if (seconds < 10) text += '0';
  return text.append(std::to_string(seconds)).append(SecondsUnit);
}

// Copies head into an owned string and appends tail.
std::string joined(std::string_view head, std::string_view tail) { return std::string(head).append(tail); }

// Each character beyond ASCII, a lead byte and its continuation bytes, as
// one "?".
std::string asciiShown(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      shown += c;
    } else if (byte >= 0xC0) {
      shown += '?';
    }
  }
  return shown;
}

}  // namespace

// " 提取码: "
const std::string_view CopiedCodeLabel = " \xCC\xE1\xC8\xA1\xC2\xEB: ";

// 批量转换
const std::string_view BatchWindowCaption = "\xC5\xFA\xC1\xBF\xD7\xAA\xBB\xBB";
// 粘贴含有链接的文字，或打开文本、CSV 文件：
const std::string_view BatchInputPrompt =
    "\xD5\xB3\xCC\xF9\xBA\xAC\xD3\xD0\xC1\xB4\xBD\xD3\xB5\xC4\xCE\xC4\xD7\xD6\xA3\xAC\xBB\xF2\xB4\xF2\xBF\xAA\xCE\xC4"
    "\xB1\xBE\xA1\xA2"
    "CSV \xCE\xC4\xBC\xFE\xA3\xBA";

// 打开文件…
const std::string_view OpenFileCaption = "\xB4\xF2\xBF\xAA\xCE\xC4\xBC\xFE\xA1\xAD";
// 开始
const std::string_view StartCaption = "\xBF\xAA\xCA\xBC";
// 取消
const std::string_view CancelCaption = "\xC8\xA1\xCF\xFB";
// 重试失败
const std::string_view RetryFailedCaption = "\xD6\xD8\xCA\xD4\xCA\xA7\xB0\xDC";
// 复制结果
const std::string_view CopyResultsCaption = "\xB8\xB4\xD6\xC6\xBD\xE1\xB9\xFB";
// 复制表格
const std::string_view CopyTableCaption = "\xB8\xB4\xD6\xC6\xB1\xED\xB8\xF1";
// 保存…
const std::string_view SaveCaption = "\xB1\xA3\xB4\xE6\xA1\xAD";

// 同时获取
const std::string_view JobsLabel = "\xCD\xAC\xCA\xB1\xBB\xF1\xC8\xA1";
// 每主机同时
const std::string_view PerHostLabel = "\xC3\xBF\xD6\xF7\xBB\xFA\xCD\xAC\xCA\xB1";
// 每主机每秒
const std::string_view RateLabel = "\xC3\xBF\xD6\xF7\xBB\xFA\xC3\xBF\xC3\xEB";
// 重试次数
const std::string_view RetriesLabel = "\xD6\xD8\xCA\xD4\xB4\xCE\xCA\xFD";

// 文本和 CSV 文件
const std::string_view TextAndCsvFilesName = "\xCE\xC4\xB1\xBE\xBA\xCD CSV \xCE\xC4\xBC\xFE";
// 文本文件
const std::string_view TextFilesName = "\xCE\xC4\xB1\xBE\xCE\xC4\xBC\xFE";
// CSV 文件
const std::string_view CsvFilesName = "CSV \xCE\xC4\xBC\xFE";
// 所有文件
const std::string_view AllFilesName = "\xCB\xF9\xD3\xD0\xCE\xC4\xBC\xFE";

// 不限
const std::string_view NoBoundText = "\xB2\xBB\xCF\xDE";

// 已复制表格
const std::string_view TableCopiedText = "\xD2\xD1\xB8\xB4\xD6\xC6\xB1\xED\xB8\xF1";
// 无法写入剪贴板
const std::string_view CopyFailedText = "\xCE\xDE\xB7\xA8\xD0\xB4\xC8\xEB\xBC\xF4\xCC\xF9\xB0\xE5";

// Indexes by the enumerator's value, so ColumnHeaders must keep BatchColumn's order and its
// BatchColumnCount entries.
std::string_view columnHeader(BatchColumn column) { return ColumnHeaders[static_cast<std::size_t>(column)]; }

// Likewise, StateNames must follow RowState's order.
std::string_view stateName(RowState state) { return StateNames[static_cast<std::size_t>(state)]; }

// 短→长, 长→短, 未知
std::string_view directionName(const std::optional<Direction>& direction) {
  // An absent direction gets its own text rather than an empty cell.
  if (!direction) return "\xCE\xB4\xD6\xAA";
  return *direction == Direction::ShortToLong ? "\xB6\xCC\xA1\xFA\xB3\xA4" : "\xB3\xA4\xA1\xFA\xB6\xCC";
}

std::string foundLinksText(std::size_t count) {
  // Zero gets a sentence of its own instead of a count of 0.
  if (count == 0) return std::string(NoLinksFound);
  // For 5: Found, a space, 5, a space, LinksCounted.
  return std::string(Found).append(" ").append(std::to_string(count)).append(" ").append(LinksCounted);
}

std::string progressText(std::size_t done, std::size_t total, std::size_t failed,
                         std::optional<std::chrono::seconds> timeLeft) {
  // For done 3, total 10, failed 1 and 65 s left, the parts are Done 3/10, then CommaFailed 1,
  // then CommaTimeLeft and durationText's 1-minute-05 text.
  std::string text = std::string(Done).append(" ").append(std::to_string(done)).append("/").append(std::to_string(total));
  text.append(CommaFailed).append(" ").append(std::to_string(failed));
  // Without an estimate, the time-left part is left out entirely.
  if (timeLeft) text.append(CommaTimeLeft).append(" ").append(durationText(*timeLeft));
  return text;
}

std::string resultsCopiedText(std::size_t count) {
  // Built like foundLinksText, but with no special case for zero.
  return std::string(Copied).append(" ").append(std::to_string(count)).append(" ").append(ResultsCounted);
}

// A space separates the prefix from the file name.
std::string savedText(std::string_view file) { return joined(SavedTo, std::string(" ").append(file)); }
// This and openFailedText put the reason straight after the prefix with no space, unlike
// savedText.
std::string saveFailedText(std::string_view reason) { return joined(CannotSave, reason); }
std::string openFailedText(std::string_view reason) { return joined(CannotOpen, reason); }

std::string saveProblemText(const SaveResult& result) {
  // Linear search. None, Other and any problem not listed fall through to the error code's own
  // message.
  for (const auto& [problem, text] : SaveProblemTexts) {
    if (problem == result.problem) return std::string(text);
  }
  return result.error.message();
}

std::string missingClientText(std::string_view file) {
  std::string text(CannotLoadClient);
  // An empty name also drops ColonMissing, leaving CannotLoadClient followed directly by
  // CommaCannotConvert.
  if (!file.empty()) text.append(ColonMissing).append(asciiShown(file));
  return text.append(CommaCannotConvert);
}

std::string bothTexts(std::string_view first, std::string_view second) {
  // With either side empty no Semicolon is added; if both are empty the result is an empty string.
  if (first.empty() || second.empty()) return joined(first, second);
  return std::string(first).append(Semicolon).append(second);
}

}  // namespace drovane
