/*
 * Drives a virtual report list from rows held elsewhere. Columns are inserted once, at widths
 * scaled for the DPI. Each LVN_GETDISPINFOW is answered by mapping the display index through
 * BatchSortOrder to a row and copying that cell's text into the control's buffer. The other
 * functions only tell the control what changed: the row count, which rows to redraw, and the sort
 * arrow; one also gives the reason text for a failed row.
 */
#include "ui/win32/batch_list_view.h"

#include <algorithm>
#include <array>
#include <string>

#include "ui/batch/batch_table.h"
#include "ui/batch/batch_texts.h"
#include "ui/main/window_layout.h"
#include "ui/win32/wide_text.h"

namespace drovane {
namespace {

// At 96 DPI, together as wide as the table's room in the window as it
// opens; the reason's full text is in its tip.
constexpr std::array<int, BatchColumnCount> ColumnWidths{240, 56, 50, 280, 56, 48, 44, 132};

// As much of text as capacity holds, always ended by a zero.
void copyInto(wchar_t* target, int capacity, const std::wstring& text) {
  // The capacity includes the terminator, so a capacity of 5 turns "abcdef" into "abcd". A null
  // buffer or a capacity of zero or less copies nothing.
  if (target == nullptr || capacity <= 0) return;
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
  std::copy_n(text.data(), count, target);
  target[count] = L'\0';
}

const BatchRow* rowAt(const std::vector<BatchRow>& rows, std::size_t index) {
  return index < rows.size() ? &rows[index] : nullptr;
}

bool answerCell(NMLVDISPINFOW& request, const std::vector<BatchRow>& rows, const BatchSortOrder& order) {
  // A negative item, or an index that maps outside rows, yields no row. The request is still
  // reported as handled, with its buffer untouched.
  const BatchRow* row =
      request.item.iItem < 0 ? nullptr : rowAt(rows, order.rowAt(static_cast<std::size_t>(request.item.iItem)));
  if (row == nullptr || (request.item.mask & LVIF_TEXT) == 0) return true;
  // The sub-item is clamped into the column range, so -1 reads column 0 and 9 reads the last
  // column, instead of stepping past the enum.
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
    // Widths are given at 96 DPI and passed through scaledToDpi for dpi.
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

bool answerBatchListRequest(NMHDR& notification, const std::vector<BatchRow>& rows, const BatchSortOrder& order) {
  // The request comes with the header first in its structure.
  if (notification.code != LVN_GETDISPINFOW) return false;
  return answerCell(*reinterpret_cast<NMLVDISPINFOW*>(&notification), rows, order);
}

void showSortArrow(HWND list, const BatchSortOrder& order) {
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  for (std::size_t i = 0; i < BatchColumnCount; ++i) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
    // Both arrow flags are cleared on every header, so the column that was sorted before loses its
    // arrow. Only the column the order names gets one.
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (order.column() == static_cast<BatchColumn>(i)) item.fmt |= order.descending() ? HDF_SORTDOWN : HDF_SORTUP;
    SendMessageW(header, HDM_SETITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
}

// The row is indexed straight into rows. An index past the end, or a row that has not failed,
// gives empty text.
std::string failureReasonOf(const std::vector<BatchRow>& rows, std::size_t row) {
  if (row >= rows.size() || rows[row].state != RowState::Failed) return {};
  return cellText(rows[row], BatchColumn::Reason);
}

void showNewBatchRows(HWND list, std::size_t count) {
  // The flags keep the count change from repainting or scrolling on its own. The list is then
  // scrolled to row 0 and invalidated in full, with its background erased.
  SendMessageW(list, LVM_SETITEMCOUNT, count, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
  SendMessageW(list, LVM_ENSUREVISIBLE, 0, FALSE);
  InvalidateRect(list, nullptr, TRUE);
}

void redrawBatchRows(HWND list, std::size_t first, std::size_t last, const BatchSortOrder& order) {
  // When sorted, a changed row may sit at any display position, so the whole client area is
  // repainted instead.
  if (order.column()) {
    InvalidateRect(list, nullptr, FALSE);
    return;
  }
  const auto top = static_cast<std::size_t>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
  // The extra one counts a partly shown last row. With top 100, 20 rows per page and rows 90 to
  // 150 changed, from is 100 and to is 121. Rows 0 to 50 give from 100, to 50, and nothing is
  // redrawn.
  const auto onScreen = static_cast<std::size_t>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)) + 1;
  const std::size_t from = std::max(first, top);
  const std::size_t to = std::min(last, top + onScreen);
  if (from <= to) SendMessageW(list, LVM_REDRAWITEMS, from, to);
}

}  // namespace drovane
