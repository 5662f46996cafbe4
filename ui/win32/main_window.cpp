#include "ui/win32/main_window.h"

#include <string>

#include "ui/command_texts.h"
#include "ui/win32/window_keys.h"
#include "ui/window_layout.h"

namespace drovane {
namespace {

constexpr char WindowClassName[] = "DrovaneMainWindow";
constexpr char IconName[] = "DEFAULT_ICON";
// Posted when tasks wait in the window's queue; its parameters are unused.
constexpr UINT TasksQueuedMessage = WM_APP + 1;

constexpr DWORD WindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD ControlStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
constexpr DWORD GroupBoxStyle = ControlStyle | BS_GROUPBOX | BS_LEFT;
constexpr DWORD EditBoxStyle = ControlStyle | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD ButtonStyle = ControlStyle | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE;

HICON loadIcon(HINSTANCE instance, int widthMetric, int heightMetric) {
  return static_cast<HICON>(LoadImageA(instance, IconName, IMAGE_ICON, GetSystemMetrics(widthMetric),
                                       GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR));
}

bool registerWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = loadIcon(instance, SM_CXICON, SM_CYICON);
  windowClass.hIconSm = loadIcon(instance, SM_CXSMICON, SM_CYSMICON);
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = nullptr;  // WM_ERASEBKGND paints the button face
  windowClass.lpszClassName = WindowClassName;
  return RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND createControl(HWND parent, HINSTANCE instance, const char* className, std::string_view text, DWORD style,
                   DWORD extendedStyle, int id, const Rect& place) {
  const std::string caption(text);
  HWND control = CreateWindowExA(extendedStyle, className, caption.c_str(), style, place.left, place.top, place.width,
                                 place.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                                 nullptr);
  if (control != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return control;
}

// Centred on the primary screen, 481 x 177 whatever the system made of it.
HWND createCentredWindow(HINSTANCE instance, void* owner) {
  const Position at = centredWindowPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  const std::string caption(InitialWindowCaption);
  HWND window = CreateWindowExA(0, WindowClassName, caption.c_str(), WindowStyle, at.left, at.top, WindowOuterWidth,
                                WindowOuterHeight, nullptr, nullptr, instance, owner);
  if (window == nullptr) return nullptr;
  RECT outer{};
  GetWindowRect(window, &outer);
  if (outer.right - outer.left != WindowOuterWidth || outer.bottom - outer.top != WindowOuterHeight) {
    MoveWindow(window, at.left, at.top, WindowOuterWidth, WindowOuterHeight, FALSE);
  }
  return window;
}

const ButtonLayout* buttonWithId(int id) {
  for (const ButtonLayout& button : Buttons) {
    if (button.id == id) return &button;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<MainWindow> MainWindow::create(HINSTANCE instance, PageFetcher& fetcher) {
  std::unique_ptr<MainWindow> main(new MainWindow());
  if (!registerWindowClass(instance, &MainWindow::procedure)) return nullptr;
  main->window_ = createCentredWindow(instance, main.get());
  if (main->window_ == nullptr || !main->createControls(instance)) return nullptr;
  main->runner_.emplace(*main, main->clipboard_, fetcher, main->windowThread());
  return main;
}

MainWindow::~MainWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

bool MainWindow::createControls(HINSTANCE instance) {
  SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(loadIcon(instance, SM_CXICON, SM_CYICON)));
  SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(loadIcon(instance, SM_CXSMICON, SM_CYSMICON)));
  // Transparent, so that the window's own background shows through inside
  // the frame, which the group box does not paint.
  const HWND groupBox = createControl(window_, instance, "BUTTON", GroupBox.caption, GroupBoxStyle, WS_EX_TRANSPARENT,
                                      GroupBox.id, GroupBox.inClientArea);
  if (groupBox == nullptr) return false;
  for (const EditBoxLayout& box : EditBoxes) {
    HWND edit = createControl(window_, instance, "EDIT", box.box == EditBox::ShortLink ? SampleShortLink : "",
                              EditBoxStyle, WS_EX_CLIENTEDGE, box.id, inClientArea(box.inGroupBox));
    if (edit == nullptr) return false;
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    SendMessageA(edit, EM_SETSEL, 0, 0);
    boxes_[static_cast<std::size_t>(box.box)] = edit;
  }
  for (const ButtonLayout& button : Buttons) {
    if (!createControl(window_, instance, "BUTTON", button.caption, ButtonStyle, 0, button.id,
                       inClientArea(button.inGroupBox))) {
      return false;
    }
  }
  // The group box frames the others and must lie beneath them, or it hides
  // them; the others keep their order, which is the tab order.
  SetWindowPos(groupBox, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

int MainWindow::run() {
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
  MSG message{};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (handleWindowKey(window_, message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

LRESULT CALLBACK MainWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
  }
  auto* main = reinterpret_cast<MainWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (main == nullptr || main->window_ != window) return DefWindowProcA(window, message, wParam, lParam);
  return main->handle(message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(window_, &client);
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
    case WM_ACTIVATE:
      onActivate(wParam);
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
      window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window_, message, wParam, lParam);
  }
}

// The focus returns to the control that had it when the window was last
// active; the first time, to the first control in tab order.
void MainWindow::onActivate(WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    const HWND focused = GetFocus();
    if (focused != nullptr && IsChild(window_, focused)) lastFocus_ = focused;
    return;
  }
  SetFocus(lastFocus_ != nullptr ? lastFocus_ : GetNextDlgTabItem(window_, nullptr, FALSE));
}

void MainWindow::onButton(int id) {
  const ButtonLayout* button = buttonWithId(id);
  if (button != nullptr && runner_) runner_->run(button->command);
}

// The handle is taken now, on the window's thread: once the window is
// destroyed, the post fails and the task waits unrun until the queue goes.
WindowThread MainWindow::windowThread() {
  return {[this, window = window_](std::function<void()> task) {
            tasks_.push(std::move(task));
            PostMessageA(window, TasksQueuedMessage, 0, 0);
          },
          {}};
}

Text MainWindow::readBoxText(EditBox box) {
  const HWND edit = boxes_[static_cast<std::size_t>(box)];
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(edit, text.data(), static_cast<int>(text.size()))));
  return text;
}

void MainWindow::writeBoxText(EditBox box, std::string_view text) {
  SetWindowTextA(boxes_[static_cast<std::size_t>(box)], std::string(text).c_str());
}

void MainWindow::setWindowCaption(std::string_view text) { SetWindowTextA(window_, std::string(text).c_str()); }

void MainWindow::showMessageBox(std::string_view text) {
  MessageBoxA(nullptr, std::string(text).c_str(), std::string(MessageBoxCaption).c_str(), MB_OK | MB_TASKMODAL);
}

}  // namespace drovane
