// The texts of the batch window, as GBK bytes like every text of the
// window's commands (see ui/command_texts.h); the comments in
// batch_texts.cpp give them in Chinese.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "formats/careful_save.h"
#include "ui/batch/batch_row.h"

namespace drovane {

extern const std::string_view BatchWindowCaption;
extern const std::string_view BatchInputPrompt;

// Button captions.
extern const std::string_view OpenFileCaption;
extern const std::string_view StartCaption;
extern const std::string_view CancelCaption;
extern const std::string_view RetryFailedCaption;
extern const std::string_view CopyResultsCaption;
extern const std::string_view CopyTableCaption;
extern const std::string_view SaveCaption;

// The politeness settings' labels.
extern const std::string_view JobsLabel;
extern const std::string_view PerHostLabel;
extern const std::string_view RateLabel;
extern const std::string_view RetriesLabel;
// What a rate of 0 (no bound) shows.
extern const std::string_view NoBoundText;

// The kinds of file the open and save dialogs offer.
extern const std::string_view TextAndCsvFilesName;
extern const std::string_view TextFilesName;
extern const std::string_view CsvFilesName;
extern const std::string_view AllFilesName;

// The table's columns, in the order BatchColumn gives.
enum class BatchColumn { Link, Code, Direction, Result, State, Status, Attempts, Reason };
inline constexpr std::size_t BatchColumnCount = 8;
std::string_view columnHeader(BatchColumn column);

// " 提取码: ", between a copied link and its extraction code.
extern const std::string_view CopiedCodeLabel;

std::string_view stateName(RowState state);
std::string_view directionName(const std::optional<Direction>& direction);

// "找到 N 个链接", or "未找到链接" for none.
std::string foundLinksText(std::size_t count);
// "已完成 DONE/TOTAL，失败 FAILED", and "，剩余约 1分05秒" when known.
std::string progressText(std::size_t done, std::size_t total, std::size_t failed,
                         std::optional<std::chrono::seconds> timeLeft);

std::string resultsCopiedText(std::size_t count);
extern const std::string_view TableCopiedText;
extern const std::string_view CopyFailedText;
std::string savedText(std::string_view file);
std::string saveFailedText(std::string_view reason);
// Why a save failed, as saveFailedText gives it after the file's name:
// "磁盘空间不足", "没有权限" and so on, or the system's own words for a
// reason the window has none for.
std::string saveProblemText(const SaveResult& result);
std::string openFailedText(std::string_view reason);

// "无法加载 HTTP 模块：缺少 FILE，不能转换链接", without the file's part when
// no file is to blame. file is as the system names it; a character beyond
// ASCII shows as "?", as the window shows no character it cannot hold.
std::string missingClientText(std::string_view file);
// The status line's two parts in one: "FIRST；SECOND", or the one that is
// not empty.
std::string bothTexts(std::string_view first, std::string_view second);

}  // namespace drovane
