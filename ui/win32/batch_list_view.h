// The batch window's table as a virtual list view (LVS_REPORT |
// LVS_OWNERDATA): the control keeps no text, only the number of rows, and
// asks for the cells it is about to draw (LVN_GETDISPINFO), so that a
// hundred thousand rows cost no more than the few on screen.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <string>
#include <vector>

#include "ui/batch/batch_row.h"
#include "ui/batch/batch_sort_order.h"

namespace drovane {

// Gives list its columns, headed as batch_texts.h says, at widths for dpi,
// and its full-row selection.
void setUpBatchList(HWND list, int dpi);

// The column widths for dpi, after the window moved to another DPI.
void sizeBatchColumns(HWND list, int dpi);

// Answers the list's request for a cell's text from rows, shown in order;
// false when notification is not one.
bool answerBatchListRequest(NMHDR& notification, const std::vector<BatchRow>& rows, const BatchSortOrder& order);

// Why the row failed, in full; empty for a row that has not failed.
std::string failureReasonOf(const std::vector<BatchRow>& rows, std::size_t row);

// The arrow in the header of the column the rows are sorted by, pointing
// the way they are sorted; no arrow in the others.
void showSortArrow(HWND list, const BatchSortOrder& order);

// The rows are new: every one of them is drawn anew.
void showNewBatchRows(HWND list, std::size_t count);

// Rows first to last show something new; only those on screen are drawn.
// Sorted, the rows may show anywhere: all those on screen are drawn.
void redrawBatchRows(HWND list, std::size_t first, std::size_t last, const BatchSortOrder& order);

}  // namespace drovane
