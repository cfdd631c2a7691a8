// The test driver on Win32: input arrives as posted window messages, run
// through the same pump as the program's loop (dialog keys first), and the
// system's message boxes are read and answered from a thread timer, which
// keeps firing inside the box's own modal loop.

#include "TestDriver.h"
#include "TestPlatform.h"

#include "Application.h"
#include "Control.h"
#include "Form.h"
#include "Timer.h"
#include "Win32Backend.h"
#include "Win32Control.h"
#include "Win32Text.h"
#include "Win32Timer.h"
#include "Win32Window.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace TestDriver {

namespace {

HWND WindowOf(const TForm& form) { return dynamic_cast<Win32Window&>(form.NativeWindow()).Handle(); }

UINT VirtualKey(TTestKey key) {
  switch (key) {
    case TTestKey::Tab: return VK_TAB;
    case TTestKey::Enter: return VK_RETURN;
    case TTestKey::Escape: return VK_ESCAPE;
    case TTestKey::Space: return VK_SPACE;
    case TTestKey::Left: return VK_LEFT;
    case TTestKey::Right: return VK_RIGHT;
    case TTestKey::Up: return VK_UP;
    case TTestKey::Down: return VK_DOWN;
    case TTestKey::Home: return VK_HOME;
    case TTestKey::End: return VK_END;
    case TTestKey::C: return 'C';
  }
  throw std::logic_error("unknown key");
}

// Holds the modifier keys down, as the thread's key state says, for as long
// as it lives: what GetKeyState reports while the posted keys are handled.
class HeldModifiers {
public:
  explicit HeldModifiers(TShiftState shift) {
    GetKeyboardState(saved_);
    BYTE held[256];
    GetKeyboardState(held);
    auto hold = [&held](bool down, int key, int left) {
      held[key] = held[left] = down ? 0x80 : 0;
    };
    hold(shift.Shift, VK_SHIFT, VK_LSHIFT);
    hold(shift.Ctrl, VK_CONTROL, VK_LCONTROL);
    hold(shift.Alt, VK_MENU, VK_LMENU);
    SetKeyboardState(held);
  }
  ~HeldModifiers() { SetKeyboardState(saved_); }
  HeldModifiers(const HeldModifiers&) = delete;
  HeldModifiers& operator=(const HeldModifiers&) = delete;

private:
  BYTE saved_[256];
};

// The middle of the control, in its own client coordinates.
LPARAM Middle(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return MAKELPARAM(client.right / 2, client.bottom / 2);
}

HWND HandleOf(TControl& control) { return dynamic_cast<Win32Control&>(control.Native()).Handle(); }

// The key goes where the keyboard focus is, if that is in this form;
// otherwise to the control the form will give the focus back to.
HWND KeyTarget(TForm& form) {
  const HWND window = WindowOf(form);
  HWND target = GetFocus();
  if (!target || GetAncestor(target, GA_ROOT) != window) {
    target = dynamic_cast<Win32Window&>(form.NativeWindow()).FocusedControl();
    if (!target) target = window;
  }
  return target;
}

// The key's messages, as the keyboard sends them: the scan code, and for a
// release the previous state and the transition.
LPARAM KeyDownData(UINT virtualKey) {
  return 1 | (static_cast<LPARAM>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC)) << 16);
}
LPARAM KeyUpData(UINT virtualKey) { return KeyDownData(virtualKey) | (LPARAM{1} << 30) | (LPARAM{1} << 31); }

}  // namespace

void Click(TControl& control) {
  MouseDown(control);
  MouseUp(control);
}

void MouseDown(TControl& control) {
  const HWND hwnd = HandleOf(control);
  PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Middle(hwnd));
  Win32Backend::ProcessPending();
}

void MouseUp(TControl& control) {
  const HWND hwnd = HandleOf(control);
  PostMessageA(hwnd, WM_LBUTTONUP, 0, Middle(hwnd));
  Win32Backend::ProcessPending();
}

void PressKey(TForm& form, TTestKey key, TShiftState shift) {
  const HWND target = KeyTarget(form);
  const UINT virtualKey = VirtualKey(key);
  HeldModifiers held(shift);
  PostMessageA(target, WM_KEYDOWN, virtualKey, KeyDownData(virtualKey));
  PostMessageA(target, WM_KEYUP, virtualKey, KeyUpData(virtualKey));
  Win32Backend::ProcessPending();
}

void KeyDown(TForm& form, TTestKey key) {
  const UINT virtualKey = VirtualKey(key);
  PostMessageA(KeyTarget(form), WM_KEYDOWN, virtualKey, KeyDownData(virtualKey));
  Win32Backend::ProcessPending();
}

void KeyUp(TForm& form, TTestKey key) {
  const UINT virtualKey = VirtualKey(key);
  PostMessageA(KeyTarget(form), WM_KEYUP, virtualKey, KeyUpData(virtualKey));
  Win32Backend::ProcessPending();
}

std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = Win32Text::Utf8(wide);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void SetClipboardText(const std::string& text) {
  const std::wstring wide = Win32Text::Wide(text);
  const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
  if (!data) return;
  std::copy(wide.c_str(), wide.c_str() + wide.size() + 1, static_cast<wchar_t*>(GlobalLock(data)));
  GlobalUnlock(data);
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, data)) {
      CloseClipboard();
      return;
    }
    CloseClipboard();
  }
  GlobalFree(data);
}

void DeliverTimerEvent(TTimer& timer) {
  // The timer window's own WM_TIMER, as SetTimer would post it.
  PostMessageA(dynamic_cast<Win32Timer&>(TestPlatform::RealTimer(timer.Native())).Handle(), WM_TIMER, 1, 0);
  Win32Backend::ProcessPending();
}

void Close(TForm& form) {
  PostMessageA(WindowOf(form), WM_SYSCOMMAND, SC_CLOSE, 0);
  Win32Backend::ProcessPending();
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  for (;;) {
    Win32Backend::ProcessPending();
    if (condition()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now < 10 ? deadline - now : 10),
                              QS_ALLINPUT);
  }
}

void ProcessEvents(int milliseconds) {
  WaitUntil([] { return false; }, milliseconds);
}

bool IsActiveWindow(const TForm& form) { return GetActiveWindow() == WindowOf(form); }

bool IsTopMost(const TForm& form) {
  return (GetWindowLongPtrA(WindowOf(form), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

TPoint WindowPosition(const TForm& form) {
  RECT outer;
  GetWindowRect(WindowOf(form), &outer);
  return {outer.left, outer.top};
}

struct TErrorBoxAnswerer::TState {
  std::vector<TErrorBox> seen;
  UINT_PTR timer = 0;
};

namespace {

TErrorBoxAnswerer::TState* answering = nullptr;

// As the system holds it, whatever the code page: text the program handed
// over in another encoding reads back changed.
std::string WindowText(HWND hwnd) {
  wchar_t text[1024] = {};
  GetWindowTextW(hwnd, text, static_cast<int>(std::size(text)));
  return Win32Text::Utf8(text);
}

bool ShowsStopIcon(HWND box) {
  // The icon's control is 20 on Windows and stc1 under Wine.
  const HICON stop = LoadIconA(nullptr, MAKEINTRESOURCEA(32513));  // IDI_HAND
  for (int id : {20, 0x0440}) {
    const HWND icon = GetDlgItem(box, id);
    if (icon && reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0)) == stop) return true;
  }
  return false;
}

int VisibleButtons(HWND box) {
  int count = 0;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char className[32] = {};
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Button") == 0 && IsWindowVisible(child)) ++count;
  }
  return count;
}

bool FormsRefuseInput() {
  for (TForm* form : Application->Forms()) {
    if (form->Visible() && IsWindowEnabled(WindowOf(*form))) return false;
  }
  return true;
}

BOOL CALLBACK AnswerBox(HWND hwnd, LPARAM) {
  char className[16] = {};
  GetClassNameA(hwnd, className, sizeof className);
  if (lstrcmpA(className, "#32770") != 0 || !IsWindowVisible(hwnd)) return TRUE;
  answering->seen.push_back({WindowText(hwnd), WindowText(GetDlgItem(hwnd, 0xFFFF)), ShowsStopIcon(hwnd),
                             VisibleButtons(hwnd), FormsRefuseInput()});
  PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
  return FALSE;
}

void CALLBACK LookForBoxes(HWND, UINT, UINT_PTR, DWORD) {
  if (answering) EnumThreadWindows(GetCurrentThreadId(), AnswerBox, 0);
}

}  // namespace

TErrorBoxAnswerer::TErrorBoxAnswerer() : state_(std::make_unique<TState>()) {
  answering = state_.get();
  state_->timer = SetTimer(nullptr, 0, 10, LookForBoxes);
}

TErrorBoxAnswerer::~TErrorBoxAnswerer() {
  KillTimer(nullptr, state_->timer);
  answering = nullptr;
}

const std::vector<TErrorBox>& TErrorBoxAnswerer::Seen() const { return state_->seen; }

}  // namespace TestDriver
