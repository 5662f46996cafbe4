#include "ui/win32/batch_window.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "ui/batch/batch_texts.h"
#include "ui/batch/batch_view_state.h"
#include "ui/batch/setting_texts.h"
#include "ui/win32/batch_list_view.h"
#include "ui/win32/file_dialogs.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_class.h"
#include "ui/win32/window_dpi.h"
#include "ui/win32/window_keys.h"

namespace drovane {
namespace {

constexpr wchar_t WindowClassName[] = L"DrovaneBatchWindow";

// A file's name in the window's texts; one that GBK cannot hold shows as
// "?", as the window shows no character it cannot hold.
Text shownName(const std::filesystem::path& file) { return gbkFromWide(file.native()).value_or(Text("?")); }

// Posted when tasks wait in the window's queue; its parameters are unused.
constexpr UINT TasksQueuedMessage = WM_APP + 1;
// The most text the box takes, pasted or typed: a long forum thread's worth.
constexpr UINT LongestInput = 8 * 1024 * 1024;

constexpr DWORD WindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD ChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
constexpr DWORD TextStyle = ChildStyle | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS;
// Takes the mouse, for the tip that shows its whole text.
constexpr DWORD TippedTextStyle = TextStyle | SS_NOTIFY;
constexpr DWORD ButtonStyle = ChildStyle | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD SettingBoxStyle = ChildStyle | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD UpDownStyle =
    WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_HOTTRACK;

struct ControlKind {
  const wchar_t* className;
  DWORD style;
  DWORD extendedStyle;
  std::string_view text;
};

// Each control's class, styles and text, in BatchControl's order, which is
// the order they are made in and so their tab order.
ControlKind kindOf(BatchControl control) {
  using enum BatchControl;
  switch (control) {
    case Prompt: return {L"STATIC", TextStyle, 0, BatchInputPrompt};
    case Input:
      return {L"EDIT", ChildStyle | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
              WS_EX_CLIENTEDGE, {}};
    case OpenFile: return {L"BUTTON", ButtonStyle, 0, OpenFileCaption};
    case JobsLabel: return {L"STATIC", TextStyle, 0, drovane::JobsLabel};
    case PerHostLabel: return {L"STATIC", TextStyle, 0, drovane::PerHostLabel};
    case RateLabel: return {L"STATIC", TextStyle, 0, drovane::RateLabel};
    case RetriesLabel: return {L"STATIC", TextStyle, 0, drovane::RetriesLabel};
    case Jobs:
    case PerHost:
    case Retries: return {L"EDIT", SettingBoxStyle | ES_NUMBER, WS_EX_CLIENTEDGE, {}};
    case Rate: return {L"EDIT", SettingBoxStyle, WS_EX_CLIENTEDGE, {}};
    case Table:
      return {WC_LISTVIEWW, ChildStyle | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS,
              WS_EX_CLIENTEDGE, {}};
    case Progress: return {PROGRESS_CLASSW, ChildStyle | PBS_SMOOTH, 0, {}};
    case Start: return {L"BUTTON", ButtonStyle | BS_DEFPUSHBUTTON, 0, StartCaption};
    case Cancel: return {L"BUTTON", ButtonStyle, 0, CancelCaption};
    case RetryFailed: return {L"BUTTON", ButtonStyle, 0, RetryFailedCaption};
    case CopyResults: return {L"BUTTON", ButtonStyle, 0, CopyResultsCaption};
    case CopyTable: return {L"BUTTON", ButtonStyle, 0, CopyTableCaption};
    case Save: return {L"BUTTON", ButtonStyle, 0, SaveCaption};
    case Status: return {L"STATIC", TippedTextStyle, 0, {}};
    case Found:
    case ProgressText: break;
  }
  return {L"STATIC", TextStyle, 0, {}};
}

// Ctrl+S saves and Ctrl+Shift+C copies the results, as their buttons do.
struct CommandKey {
  WPARAM key;
  bool withShift;
  BatchControl button;
};
constexpr CommandKey CommandKeys[] = {{'S', false, BatchControl::Save}, {'C', true, BatchControl::CopyResults}};

// The whole-number settings, with arrows; the rate takes a fraction and is
// typed.
constexpr BatchControl SettingsWithArrows[] = {BatchControl::Jobs, BatchControl::PerHost, BatchControl::Retries};

SettingRange rangeOf(BatchControl setting) {
  switch (setting) {
    case BatchControl::Jobs: return JobsRange;
    case BatchControl::PerHost: return PerHostRange;
    case BatchControl::Rate: return RateRange;
    default: return RetriesRange;
  }
}

bool isSetting(BatchControl control) {
  return control == BatchControl::Jobs || control == BatchControl::PerHost || control == BatchControl::Rate ||
         control == BatchControl::Retries;
}

std::wstring wideTextOf(HWND control, std::size_t longest) {
  const auto length = std::min(static_cast<std::size_t>(GetWindowTextLengthW(control)), longest);
  std::wstring text(length + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A setting box's text as GBK; empty when it holds what GBK cannot.
Text settingTextIn(HWND box) { return gbkFromWide(wideTextOf(box, 32)).value_or(Text()); }

void showSetting(HWND box, std::string_view gbk) { SetWindowTextW(box, wideFromGbk(gbk).c_str()); }

// The outer size for the client area the layout asks for at dpi.
SIZE outerSizeAt(int width, int height, int dpi) {
  return outerSizeForClient(scaledToDpi(width, dpi), scaledToDpi(height, dpi), WindowStyle, 0, dpi);
}

}  // namespace

std::unique_ptr<BatchWindow> BatchWindow::create(HINSTANCE instance, FetchLoop& loop, SettingsStore& settings,
                                                 Env& env, std::function<void()> closed) {
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                     ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
  const auto background = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  if (!registerWindowClass(instance, WindowClassName, &BatchWindow::procedure, background)) return nullptr;
  std::unique_ptr<BatchWindow> batch(new BatchWindow(std::move(closed)));
  const std::wstring caption = wideFromGbk(BatchWindowCaption);
  batch->window_.reset(CreateWindowExW(0, WindowClassName, caption.c_str(), WindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                       BatchClientWidth, BatchClientHeight, nullptr, nullptr, instance, batch.get()));
  if (!batch->window_.get()) return nullptr;
  batch->commands_.emplace(BatchServices{*batch, batch->clipboard_, loop, settings, env, batch->windowThread()});
  if (!batch->createControls(instance)) return nullptr;
  // Centred on the primary screen, as the main window opens.
  const SIZE size = outerSizeAt(BatchClientWidth, BatchClientHeight, dpiOfWindow(batch->window_.get()));
  const Position at = centredWindowPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), size.cx,
                                            size.cy);
  SetWindowPos(batch->window_.get(), nullptr, at.left, at.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  batch->showSettings();
  batch->summaryChanged();
  return batch;
}

bool BatchWindow::createControls(HINSTANCE instance) {
  setProgramIcons(window_.get(), instance);
  for (std::size_t i = 0; i < BatchControlCount; ++i) {
    const auto which = static_cast<BatchControl>(i);
    const ControlKind kind = kindOf(which);
    controls_[i] = createControl(window_.get(), instance, kind.className, kind.text, kind.style, kind.extendedStyle,
                                 batchControlId(which));
    if (controls_[i] == nullptr) return false;
  }
  SendMessageW(control(BatchControl::Input), EM_LIMITTEXT, LongestInput, 0);
  for (std::size_t i = 0; i < arrows_.size(); ++i) {
    arrows_[i] = createControl(window_.get(), instance, UPDOWN_CLASSW, {}, UpDownStyle, 0, 0);
    if (arrows_[i] == nullptr) return false;
    const SettingRange range = rangeOf(SettingsWithArrows[i]);
    SendMessageW(arrows_[i], UDM_SETRANGE32, static_cast<WPARAM>(range.lowest), static_cast<LPARAM>(range.highest));
  }
  const int dpi = dpiOfWindow(window_.get());
  setUpBatchList(control(BatchControl::Table), dpi);
  rowTip_.attach(instance, window_.get(), control(BatchControl::Table));
  statusTip_.attach(instance, window_.get(), control(BatchControl::Status));
  placeControls(dpi);
  return true;
}

// Every control at its place in the client area as it is now, and with the
// font for dpi. A font that cannot be made leaves the one in use.
void BatchWindow::placeControls(int dpi) {
  OwnedFont made(guiFontForDpi(dpi));
  const HFONT font = made ? made.get() : font_ ? font_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  RECT client{};
  GetClientRect(window_.get(), &client);
  const auto places = batchControlPlaces(MulDiv(client.right, LayoutDpi, dpi), MulDiv(client.bottom, LayoutDpi, dpi));
  for (std::size_t i = 0; i < BatchControlCount; ++i) {
    const Rect place = scaledToDpi(places[i], dpi);
    SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    MoveWindow(controls_[i], place.left, place.top, place.width, place.height, TRUE);
  }
  // The arrows go back inside their boxes, which were given their full
  // width again; the boxes' numbers stay as they are.
  filling_ = true;
  for (std::size_t i = 0; i < arrows_.size(); ++i) {
    SendMessageW(arrows_[i], UDM_SETBUDDY, reinterpret_cast<WPARAM>(control(SettingsWithArrows[i])), 0);
  }
  filling_ = false;
  if (made) font_ = std::move(made);  // the one before goes: no control uses it any more
}

void BatchWindow::show() {
  ShowWindow(window_.get(), IsIconic(window_.get()) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(window_.get());
}

// Input handed in from outside leaves the focus on Start, so that Enter
// starts it.
void BatchWindow::useFile(const std::filesystem::path& file) {
  if (!commands_->useFile(file, shownName(file))) return;
  filling_ = true;
  SetWindowTextW(control(BatchControl::Input), L"");
  filling_ = false;
  SetFocus(control(BatchControl::Start));
}

void BatchWindow::useText(std::string_view text) {
  if (commands_->running()) return;
  SetWindowTextW(control(BatchControl::Input), wideFromUtf8(text).c_str());
  SetFocus(control(BatchControl::Start));
}

bool BatchWindow::handleKey(const MSG& message) {
  for (const CommandKey& command : CommandKeys) {
    if (isControlKey(window_.get(), message, command.key, command.withShift)) {
      onButton(command.button);
      return true;
    }
  }
  return handleBatchWindowKey(window_.get(), control(BatchControl::Start), message);
}

LRESULT CALLBACK BatchWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
  }
  auto* batch = reinterpret_cast<BatchWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (batch == nullptr || batch->window_.get() != window || !batch->commands_) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return batch->handle(message, wParam, lParam);
}

LRESULT BatchWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED && controls_.back() != nullptr) placeControls(dpiOfWindow(window_.get()));
      return 0;
    case WM_GETMINMAXINFO: {
      const SIZE smallest = outerSizeAt(BatchSmallestClientWidth, BatchSmallestClientHeight, dpiOfWindow(window_.get()));
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {smallest.cx, smallest.cy};
      return 0;
    }
    case WM_DPICHANGED: {
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_.get(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
      placeControls(LOWORD(wParam));
      sizeBatchColumns(control(BatchControl::Table), LOWORD(wParam));
      return 0;
    }
    case WM_ACTIVATE:
      focus_.onActivate(window_.get(), wParam);
      return 0;
    case WM_COMMAND:
      if (lParam != 0) {
        onCommand(static_cast<BatchControl>(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) - batchControlId(BatchControl::Prompt)),
                  HIWORD(wParam));
      }
      return 0;
    case WM_NOTIFY: {
      auto& notification = *reinterpret_cast<NMHDR*>(lParam);
      if (notification.code == LVN_COLUMNCLICK) sortBy(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem);
      if (answerBatchListRequest(notification, commands_->rows(), order_)) return 0;
      break;
    }
    case TasksQueuedMessage:
      tasks_.runQueued();
      return 0;
    case WM_TIMER:
      runDelayedTask(wParam);
      return 0;
    case WM_CLOSE:
      onClose();
      return 0;
    case WM_DESTROY:
      window_.release();  // destroyed already
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_.get(), message, wParam, lParam);
}

void BatchWindow::onCommand(BatchControl control, WORD code) {
  if (filling_) return;
  if (control == BatchControl::Input && code == EN_CHANGE) {
    readInput();
  } else if (isSetting(control) && (code == EN_CHANGE || code == EN_KILLFOCUS)) {
    readSettings(code == EN_KILLFOCUS);
  } else if (code == BN_CLICKED) {
    onButton(control);
  }
}

void BatchWindow::onButton(BatchControl control) {
  switch (control) {
    case BatchControl::OpenFile: openFile(); break;
    case BatchControl::Start: commands_->start(); break;
    case BatchControl::Cancel: commands_->cancel(); break;
    case BatchControl::RetryFailed: commands_->retryFailed(); break;
    case BatchControl::CopyResults: commands_->copyResults(); break;
    case BatchControl::CopyTable: commands_->copyTable(); break;
    case BatchControl::Save: saveFile(); break;
    default: break;
  }
}

// A click on a column's header sorts the rows by it, a second the other
// way round; the rows stay in that order until the next sort or input.
void BatchWindow::sortBy(int column) {
  if (column < 0 || column >= static_cast<int>(BatchColumnCount)) return;
  rowTip_.hide();
  order_.sortBy(static_cast<BatchColumn>(column), commands_->rows());
  showSortArrow(control(BatchControl::Table), order_);
  InvalidateRect(control(BatchControl::Table), nullptr, FALSE);
}

// However the user closes it (Esc, its close button, the system menu), the
// window goes out of sight and its run stops; its rows stay for next time.
void BatchWindow::onClose() {
  commands_->cancel();
  rowTip_.hide();
  ShowWindow(window_.get(), SW_HIDE);
  if (closed_) closed_();
}

// The box's text as UTF-8, which holds whatever was pasted: the links are
// ASCII either way, and a character GBK lacks must not fail the whole text
// as it fails a single link in the main window.
void BatchWindow::readInput() {
  commands_->useText(utf8FromWide(wideTextOf(control(BatchControl::Input), LongestInput)));
}

// Takes what the boxes hold, each number that is not whole yet staying as
// it was; once the user leaves a box, the boxes show what was kept.
void BatchWindow::readSettings(bool showKept) {
  BatchSettings settings = commands_->settings();
  settings.jobs = wholeSettingOfText(settingTextIn(control(BatchControl::Jobs))).value_or(settings.jobs);
  settings.perHost = wholeSettingOfText(settingTextIn(control(BatchControl::PerHost))).value_or(settings.perHost);
  settings.rate = rateOfText(settingTextIn(control(BatchControl::Rate))).value_or(settings.rate);
  settings.retries = wholeSettingOfText(settingTextIn(control(BatchControl::Retries))).value_or(settings.retries);
  if (!(withinRanges(settings) == commands_->settings())) commands_->changeSettings(settings);
  if (showKept) showSettings();
}

void BatchWindow::showSettings() {
  const BatchSettings& settings = commands_->settings();
  filling_ = true;
  showSetting(control(BatchControl::Jobs), wholeSettingText(settings.jobs));
  showSetting(control(BatchControl::PerHost), wholeSettingText(settings.perHost));
  showSetting(control(BatchControl::Rate), rateText(settings.rate));
  showSetting(control(BatchControl::Retries), wholeSettingText(settings.retries));
  filling_ = false;
}

void BatchWindow::openFile() {
  if (const auto file = askFileToOpen(window_.get())) useFile(*file);
}

void BatchWindow::saveFile() {
  if (const auto file = askFileToSave(window_.get())) commands_->save(*file, shownName(*file));
}

// The handle is taken now, on the window's thread: once the window is
// destroyed, the post fails and the task waits unrun until the queue goes.
WindowThread BatchWindow::windowThread() {
  return {[this, window = window_.get()](std::function<void()> task) {
            tasks_.push(std::move(task));
            PostMessageW(window, TasksQueuedMessage, 0, 0);
          },
          {},
          [this](std::chrono::milliseconds delay, std::function<void()> task) { postAfter(delay, std::move(task)); }};
}

// Each delayed task has a timer of its own, which rings once; they all go
// with the window. Without a timer to be had, the task is only queued: it
// runs early rather than never.
void BatchWindow::postAfter(std::chrono::milliseconds delay, std::function<void()> task) {
  const UINT_PTR timer = ++lastTimer_;
  if (SetTimer(window_.get(), timer, static_cast<UINT>(delay.count()), nullptr) == 0) {
    tasks_.push(std::move(task));
    PostMessageW(window_.get(), TasksQueuedMessage, 0, 0);
    return;
  }
  delayedTasks_.emplace(timer, std::move(task));
}

void BatchWindow::runDelayedTask(UINT_PTR timer) {
  KillTimer(window_.get(), timer);
  const auto found = delayedTasks_.find(timer);
  if (found == delayedTasks_.end()) return;
  const std::function<void()> task = std::move(found->second);
  delayedTasks_.erase(found);
  task();
}

void BatchWindow::rowsReplaced() {
  rowTip_.hide();
  order_.clear();
  showSortArrow(control(BatchControl::Table), order_);
  showNewBatchRows(control(BatchControl::Table), commands_->rows().size());
}

void BatchWindow::rowsChanged(std::size_t first, std::size_t last) {
  redrawBatchRows(control(BatchControl::Table), first, last, order_);
}

void BatchWindow::summaryChanged() {
  const BatchCommands& commands = *commands_;
  const BatchViewState state = viewStateOf(commands);
  const std::size_t total = commands.rows().size();
  const std::size_t done = commands.countIn(RowState::Converted) + commands.countIn(RowState::Failed);
  SetWindowTextW(control(BatchControl::Found), wideFromGbk(commands.inputText()).c_str());
  SetWindowTextW(control(BatchControl::ProgressText), wideFromGbk(commands.progressText()).c_str());
  SetWindowTextW(control(BatchControl::Status), wideFromGbk(state.status).c_str());
  statusTip_.setText(state.status);
  // The bar counts in parts of a thousand: its range is an int.
  SendMessageW(control(BatchControl::Progress), PBM_SETRANGE32, 0, 1000);
  SendMessageW(control(BatchControl::Progress), PBM_SETPOS, total == 0 ? 0 : done * 1000 / total, 0);
  SendMessageW(control(BatchControl::Input), EM_SETREADONLY, !state.inputOpen, 0);

  const HWND focused = GetFocus();
  for (BatchControl setting :
       {BatchControl::OpenFile, BatchControl::Jobs, BatchControl::PerHost, BatchControl::Rate, BatchControl::Retries}) {
    EnableWindow(control(setting), state.inputOpen);
  }
  for (HWND arrows : arrows_) EnableWindow(arrows, state.inputOpen);
  EnableWindow(control(BatchControl::Start), state.startEnabled);
  EnableWindow(control(BatchControl::Cancel), state.cancelEnabled);
  EnableWindow(control(BatchControl::RetryFailed), state.retryFailedEnabled);
  // A control that lost the focus by being disabled hands it on to the
  // next that can take it, as keyboard users expect.
  if (focused != nullptr && IsChild(window_.get(), focused) && !IsWindowEnabled(focused)) {
    SetFocus(GetNextDlgTabItem(window_.get(), focused, FALSE));
  }
}

}  // namespace drovane
