#include "ui/win32/main_window.h"


#include <string>

#include "ui/main/command_texts.h"
#include "ui/main/window_layout.h"
#include "ui/win32/accessible_names.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_class.h"
#include "ui/win32/window_dpi.h"
#include "ui/win32/window_keys.h"

namespace drovane {
namespace {

constexpr wchar_t WindowClassName[] = L"DrovaneMainWindow";
// Posted when tasks wait in the window's queue; its parameters are unused.
constexpr UINT TasksQueuedMessage = WM_APP + 1;

constexpr DWORD WindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD ControlStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
constexpr DWORD GroupBoxStyle = ControlStyle | BS_GROUPBOX | BS_LEFT;
constexpr DWORD EditBoxStyle = ControlStyle | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD ButtonStyle = ControlStyle | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE;

// The outer size at dpi: the client area that the layout's 481 x 177 leaves
// at 96 DPI, scaled, in the frame Windows draws at dpi. At 96 DPI exactly
// 481 x 177.
SIZE outerSizeAt(int dpi) {
  const SIZE frame = outerSizeForClient(0, 0, WindowStyle, 0, LayoutDpi);
  const int clientWidth = WindowOuterWidth - frame.cx;
  const int clientHeight = WindowOuterHeight - frame.cy;
  return outerSizeForClient(scaledToDpi(clientWidth, dpi), scaledToDpi(clientHeight, dpi), WindowStyle, 0, dpi);
}

// Centred on the primary screen at the size for the DPI of the monitor it
// opened on, whatever the system made of the size asked for first.
HWND createCentredWindow(HINSTANCE instance, void* owner) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  Position at = centredWindowPosition(screenWidth, screenHeight);
  const std::wstring caption = wideFromGbk(InitialWindowCaption);
  HWND window = CreateWindowExW(0, WindowClassName, caption.c_str(), WindowStyle, at.left, at.top, WindowOuterWidth,
                                WindowOuterHeight, nullptr, nullptr, instance, owner);
  if (window == nullptr) return nullptr;
  const SIZE size = outerSizeAt(dpiOfWindow(window));
  at = centredWindowPosition(screenWidth, screenHeight, size.cx, size.cy);
  MoveWindow(window, at.left, at.top, size.cx, size.cy, FALSE);
  return window;
}

HFONT stockFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

const ButtonLayout* buttonWithId(int id) {
  for (const ButtonLayout& button : Buttons) {
    if (button.id == id) return &button;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<MainWindow> MainWindow::create(HINSTANCE instance, PageFetcher& fetcher, Env& env) {
  std::unique_ptr<MainWindow> main(new MainWindow());
  if (!registerWindowClass(instance, WindowClassName, &MainWindow::procedure, nullptr)) return nullptr;
  main->window_.reset(createCentredWindow(instance, main.get()));
  if (!main->window_ || !main->createControls(instance)) return nullptr;
  main->runner_.emplace(*main, main->clipboard_, fetcher, main->windowThread(), env);
  return main;
}

bool MainWindow::createControls(HINSTANCE instance) {
  setProgramIcons(window_.get(), instance);
  // Transparent, so that the window's own background shows through inside
  // the frame, which the group box does not paint.
  const HWND groupBox = createControl(window_.get(), instance, L"BUTTON", GroupBox.caption, GroupBoxStyle, WS_EX_TRANSPARENT,
                                      GroupBox.id);
  if (groupBox == nullptr) return false;
  for (const EditBoxLayout& box : EditBoxes) {
    HWND edit = createControl(window_.get(), instance, L"EDIT", box.box == EditBox::ShortLink ? SampleShortLink : "",
                              EditBoxStyle, WS_EX_CLIENTEDGE, box.id);
    if (edit == nullptr) return false;
    SendMessageW(edit, EM_LIMITTEXT, 0, 0);
    SendMessageW(edit, EM_SETSEL, 0, 0);
    boxes_[static_cast<std::size_t>(box.box)] = edit;
  }
  for (const ButtonLayout& button : Buttons) {
    if (!createControl(window_.get(), instance, L"BUTTON", button.caption, ButtonStyle, 0, button.id)) return false;
  }
  placeControls(dpiOfWindow(window_.get()));
  nameControlsForScreenReaders(window_.get());
  acceptBatchDrops();
  // The group box frames the others and must lie beneath them, or it hides
  // them; the others keep their order, which is the tab order.
  SetWindowPos(groupBox, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

// Every control at its place and with the font for dpi. A font that cannot
// be made leaves the one in use; the stock font stands in for the first.
void MainWindow::placeControls(int dpi) {
  OwnedFont made(guiFontForDpi(dpi));
  const HFONT font = made ? made.get() : font_ ? font_.get() : stockFont();
  SendMessageW(window_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (const ControlPlace& control : controlPlaces()) {
    const Rect place = scaledToDpi(control.inClientArea, dpi);
    const HWND handle = GetDlgItem(window_.get(), control.id);
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    MoveWindow(handle, place.left, place.top, place.width, place.height, TRUE);
  }
  if (made) font_ = std::move(made);  // the one before goes: no control uses it any more
}

// The window moved to a monitor of another DPI, or the DPI changed: it takes
// the place Windows suggests, which keeps it under the mouse while dragged.
void MainWindow::onDpiChanged(int dpi, const RECT& suggested) {
  SetWindowPos(window_.get(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  placeControls(dpi);
}

void MainWindow::show() {
  ShowWindow(window_.get(), SW_SHOW);
  UpdateWindow(window_.get());
}

bool MainWindow::handleKey(const MSG& message) {
  if (opensBatchWindow(window_.get(), message)) {
    if (openBatch_) openBatch_({});
    return true;
  }
  return handleWindowKey(window_.get(), message);
}

// Without OLE (it failed to start) the window simply takes no drops.
void MainWindow::acceptBatchDrops() {
  dropTarget_.reset(new BatchDropTarget([this](const BatchOpening& input) {
    if (openBatch_) openBatch_(input);
  }));
  RegisterDragDrop(window_.get(), dropTarget_.get());
}

LRESULT CALLBACK MainWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
  }
  auto* main = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (main == nullptr || main->window_.get() != window) return DefWindowProcW(window, message, wParam, lParam);
  return main->handle(message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(window_.get(), &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_CTLCOLOREDIT: {
      const auto dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, RGB(0, 0, 0));
      SetBkColor(dc, RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    case WM_CTLCOLORSTATIC: {
      const auto dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, RGB(0, 0, 0));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DPICHANGED:
      onDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_ACTIVATE:
      focus_.onActivate(window_.get(), wParam);
      return 0;
    case WM_COMMAND:
      // The identifiers are wider than the 16 bits WM_COMMAND has room
      // for; the control's own handle tells which one it is.
      if (HIWORD(wParam) == BN_CLICKED && lParam != 0) onButton(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
      return 0;
    case TasksQueuedMessage:
      tasks_.runQueued();
      return 0;
    case WM_DESTROY:
      if (dropTarget_) {
        RevokeDragDrop(window_.get());
        dropTarget_.reset();
      }
      window_.release();  // destroyed already
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window_.get(), message, wParam, lParam);
  }
}

void MainWindow::onButton(int id) {
  const ButtonLayout* button = buttonWithId(id);
  if (button != nullptr && runner_) runner_->run(button->command);
}

// The handle is taken now, on the window's thread: once the window is
// destroyed, the post fails and the task waits unrun until the queue goes.
WindowThread MainWindow::windowThread() {
  return {[this, window = window_.get()](std::function<void()> task) {
            tasks_.push(std::move(task));
            PostMessageW(window, TasksQueuedMessage, 0, 0);
          },
          {},
          {}};
}

// What the user typed or pasted may hold any character; one that GBK cannot
// hold fails the command rather than reach it changed.
std::optional<Text> MainWindow::readBoxText(EditBox box) {
  const HWND edit = boxes_[static_cast<std::size_t>(box)];
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
  return gbkFromWide(text);
}

void MainWindow::writeBoxText(EditBox box, std::string_view text) {
  SetWindowTextW(boxes_[static_cast<std::size_t>(box)], wideFromGbk(text).c_str());
}

void MainWindow::setWindowCaption(std::string_view text) { SetWindowTextW(window_.get(), wideFromGbk(text).c_str()); }

void MainWindow::showMessageBox(std::string_view text) {
  MessageBoxW(nullptr, wideFromGbk(text).c_str(), wideFromGbk(MessageBoxCaption).c_str(), MB_OK | MB_TASKMODAL);
}

}  // namespace drovane
