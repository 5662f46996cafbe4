#include "ui/win32/batch_list_view.h"

#include <algorithm>
#include <array>
#include <string>

#include "ui/batch/batch_table.h"
#include "ui/batch/batch_texts.h"
#include "ui/win32/wide_text.h"
#include "ui/window_layout.h"

namespace drovane {
namespace {

// At 96 DPI, together as wide as the table's room in the window as it
// opens; the reason's full text is in its tip.
constexpr std::array<int, BatchColumnCount> ColumnWidths{240, 50, 280, 56, 48, 44, 132};

// As much of text as capacity holds, always ended by a zero.
void copyInto(wchar_t* target, int capacity, const std::wstring& text) {
  if (target == nullptr || capacity <= 0) return;
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
  std::copy_n(text.data(), count, target);
  target[count] = L'\0';
}

const BatchRow* rowAt(const std::vector<BatchRow>& rows, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < rows.size() ? &rows[static_cast<std::size_t>(index)]
                                                                      : nullptr;
}

bool answerCell(NMLVDISPINFOW& request, const std::vector<BatchRow>& rows) {
  const BatchRow* row = rowAt(rows, request.item.iItem);
  if (row == nullptr || (request.item.mask & LVIF_TEXT) == 0) return true;
  const auto column = static_cast<BatchColumn>(std::clamp<int>(request.item.iSubItem, 0, BatchColumnCount - 1));
  copyInto(request.item.pszText, request.item.cchTextMax, wideFromGbk(cellText(*row, column)));
  return true;
}

}  // namespace

void setUpBatchList(HWND list, int dpi) {
  const DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_GRIDLINES;
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
  for (std::size_t i = 0; i < BatchColumnCount; ++i) {
    std::wstring header = wideFromGbk(columnHeader(static_cast<BatchColumn>(i)));
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = header.data();
    column.cx = scaledToDpi(ColumnWidths[i], dpi);
    column.iSubItem = static_cast<int>(i);
    SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
}

void sizeBatchColumns(HWND list, int dpi) {
  for (std::size_t i = 0; i < BatchColumnCount; ++i) {
    SendMessageW(list, LVM_SETCOLUMNWIDTH, i, scaledToDpi(ColumnWidths[i], dpi));
  }
}

bool answerBatchListRequest(NMHDR& notification, const std::vector<BatchRow>& rows) {
  // The request comes with the header first in its structure.
  if (notification.code != LVN_GETDISPINFOW) return false;
  return answerCell(*reinterpret_cast<NMLVDISPINFOW*>(&notification), rows);
}

std::string failureReasonOf(const std::vector<BatchRow>& rows, std::size_t row) {
  if (row >= rows.size() || rows[row].state != RowState::Failed) return {};
  return cellText(rows[row], BatchColumn::Reason);
}

void showNewBatchRows(HWND list, std::size_t count) {
  SendMessageW(list, LVM_SETITEMCOUNT, count, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
  SendMessageW(list, LVM_ENSUREVISIBLE, 0, FALSE);
  InvalidateRect(list, nullptr, TRUE);
}

void redrawBatchRows(HWND list, std::size_t first, std::size_t last) {
  const auto top = static_cast<std::size_t>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
  const auto onScreen = static_cast<std::size_t>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)) + 1;
  const std::size_t from = std::max(first, top);
  const std::size_t to = std::min(last, top + onScreen);
  if (from <= to) SendMessageW(list, LVM_REDRAWITEMS, from, to);
}

}  // namespace drovane
