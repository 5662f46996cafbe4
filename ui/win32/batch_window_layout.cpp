/*
 * Computes each batch control's rectangle at 96 DPI for a client area of the given size. The top
 * rows sit at fixed offsets below the margin, the bottom rows stack upward from the bottom edge,
 * and the table takes the height between them. The helpers write their rows into the array that
 * batchControlPlaces returns.
 */
#include "ui/win32/batch_window_layout.h"

namespace drovane {
namespace {

constexpr int Margin = 10;
constexpr int Gap = 6;
constexpr int TextHeight = 16;
constexpr int ControlHeight = 24;
constexpr int ButtonWidth = 84;
constexpr int SettingBoxWidth = 60;
constexpr int ProgressTextWidth = 300;
// Room for the labels' four and five Chinese characters in the GUI font.
constexpr std::array<int, 4> SettingLabelWidths{60, 72, 72, 60};
// The top rows are fixed: the text box starts at 30, the open row at 132, the settings row at 162
// and the table at 194.
constexpr int InputTop = Margin + TextHeight + 4;
constexpr int InputHeight = 96;
constexpr int OpenRowTop = InputTop + InputHeight + Gap;
constexpr int SettingsRowTop = OpenRowTop + ControlHeight + Gap;
constexpr int TableTop = SettingsRowTop + ControlHeight + 8;
// A text beside a control of ControlHeight, on the line of its text.
constexpr int TextOffset = (ControlHeight - TextHeight) / 2;

using Places = std::array<Rect, BatchControlCount>;

Rect& at(Places& places, BatchControl control) { return places[static_cast<std::size_t>(control)]; }

void placeSettings(Places& places) {
  constexpr BatchControl labels[] = {BatchControl::JobsLabel, BatchControl::PerHostLabel, BatchControl::RateLabel,
                                     BatchControl::RetriesLabel};
  int left = Margin;
  for (std::size_t i = 0; i < SettingLabelWidths.size(); ++i) {
    at(places, labels[i]) = {left, SettingsRowTop + TextOffset, SettingLabelWidths[i], TextHeight};
    // The cast below takes the control after each label as that label's box, which holds only
    // while the enum lists every label just before its box; the row ends at 584, inside the
    // smallest width of 720.
    left += SettingLabelWidths[i] + 4;
    // Each setting's box follows its label.
    at(places, static_cast<BatchControl>(static_cast<int>(labels[i]) + 1)) = {left, SettingsRowTop, SettingBoxWidth,
                                                                           ControlHeight};
    left += SettingBoxWidth + 3 * Gap;
  }
}

// Start, Cancel and Retry failed from the left; the copies and the save
// from the right.
void placeButtons(Places& places, int width, int top) {
  int left = Margin;
  for (BatchControl button : {BatchControl::Start, BatchControl::Cancel, BatchControl::RetryFailed}) {
    at(places, button) = {left, top, ButtonWidth, ControlHeight};
    left += ButtonWidth + Gap;
  }
  // These are filled from the right edge inward, so Save is rightmost: at width 900 it spans 806
  // to 890, with CopyTable and CopyResults to its left.
  int right = width - Margin;
  for (BatchControl button : {BatchControl::Save, BatchControl::CopyTable, BatchControl::CopyResults}) {
    right -= ButtonWidth;
    at(places, button) = {right, top, ButtonWidth, ControlHeight};
    right -= Gap;
  }
}

}  // namespace

Places batchControlPlaces(int width, int height) {
  Places places{};
  const int inner = width - 2 * Margin;
  at(places, BatchControl::Prompt) = {Margin, Margin, inner, TextHeight};
  at(places, BatchControl::Input) = {Margin, InputTop, inner, InputHeight};
  at(places, BatchControl::OpenFile) = {Margin, OpenRowTop, ButtonWidth + 16, ControlHeight};
  const int foundLeft = Margin + ButtonWidth + 16 + 2 * Gap;
  at(places, BatchControl::Found) = {foundLeft, OpenRowTop + TextOffset, width - Margin - foundLeft, TextHeight};
  placeSettings(places);

  // At height 560 the status line is at 534, the buttons at 504 and the progress row at 474,
  // leaving the table 274 high; at the smallest height, 400, the table keeps 114.
  const int statusTop = height - Margin - TextHeight;
  const int buttonsTop = statusTop - Gap - ControlHeight;
  const int progressTop = buttonsTop - Gap - ControlHeight;
  at(places, BatchControl::Status) = {Margin, statusTop, inner, TextHeight};
  placeButtons(places, width, buttonsTop);
  // The bar is inset 3 above and below within its row and leaves room on the right for the
  // progress text, so it is 574 wide at width 900.
  at(places, BatchControl::Progress) = {Margin, progressTop + 3, inner - ProgressTextWidth - Gap, ControlHeight - 6};
  at(places, BatchControl::ProgressText) = {width - Margin - ProgressTextWidth, progressTop + TextOffset,
                                            ProgressTextWidth, TextHeight};
  at(places, BatchControl::Table) = {Margin, TableTop, inner, progressTop - Gap - TableTop};
  return places;
}

}  // namespace drovane
