// What the program's windows are made of on Win32, asked from inside the
// process: the icon of the taskbar entry and the caption (Wine answers no
// WM_GETICON from another process), the tooltips' timing, and the font.

#include "BehaviourTestSupport.h"
#include "DesignedGeometry.h"
#include "WindowSearch.h"

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using NativeDetails = InProcessProgram;

// The thread's top-level windows of that class (nullptr: of every class).
std::vector<HWND> ThreadWindows(const char* className) {
  const auto thread = [](WNDENUMPROC each, LPARAM data) { EnumThreadWindows(GetCurrentThreadId(), each, data); };
  std::vector<HWND> found;
  for (HWND hwnd : EnumeratedWindows(thread)) {
    if (!className || IsWindowOf(hwnd, className)) found.push_back(hwnd);
  }
  return found;
}

HWND Window(const char* className, const char* title) {
  for (HWND hwnd : ThreadWindows(className)) {
    if (TextOf(hwnd) == title) return hwnd;
  }
  return nullptr;
}

TEST_F(NativeDetails, TheTaskbarEntryAndTheMainWindowCarryMainIcon) {
  const auto mainIcon = [](int metric) {
    return reinterpret_cast<LRESULT>(LoadImageA(GetModuleHandleA(nullptr), "MAINICON", IMAGE_ICON,
                                                GetSystemMetrics(metric), GetSystemMetrics(metric + 1),
                                                LR_DEFAULTCOLOR | LR_SHARED));
  };
  ASSERT_NE(mainIcon(SM_CXICON), 0);
  for (HWND window : {Window("QuentroApplication", QUENTRO_TITLE), Window("QuentroForm", DesignedCaption("MainForm").c_str())}) {
    ASSERT_TRUE(window);
    EXPECT_EQ(SendMessageA(window, WM_GETICON, ICON_BIG, 0), mainIcon(SM_CXICON));
    EXPECT_EQ(SendMessageA(window, WM_GETICON, ICON_SMALL, 0), mainIcon(SM_CXSMICON));
  }
}

TEST_F(NativeDetails, TheTaskbarEntrysMenuOffersNoMaximizeSizeOrMove) {
  const HMENU menu = GetSystemMenu(Window("QuentroApplication", QUENTRO_TITLE), FALSE);
  ASSERT_TRUE(menu);
  for (UINT command : {SC_MAXIMIZE, SC_SIZE, SC_MOVE}) EXPECT_EQ(GetMenuState(menu, command, MF_BYCOMMAND), UINT(-1));
  for (UINT command : {SC_RESTORE, SC_MINIMIZE, SC_CLOSE}) EXPECT_NE(GetMenuState(menu, command, MF_BYCOMMAND), UINT(-1));
}

TEST_F(NativeDetails, TooltipsShowAfterHalfASecondForTwoAndAHalf) {
  const std::vector<HWND> tooltips = ThreadWindows(TOOLTIPS_CLASSA);
  ASSERT_FALSE(tooltips.empty()) << "the options button has a hint";
  for (HWND tooltip : tooltips) {
    EXPECT_EQ(SendMessageA(tooltip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
    EXPECT_EQ(SendMessageA(tooltip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 2500);
  }
}

TEST_F(NativeDetails, AtNinetySixDpiTheMainWindowKeepsItsDesignedPixels) {
  // The face's text height here is the 13 pixels the descriptions were
  // designed with, so nothing scales: a wrong measure would move these.
  const HWND main = Window("QuentroForm", DesignedCaption("MainForm").c_str());
  RECT client;
  GetClientRect(main, &client);
  EXPECT_EQ(client.right, DesignedWindow("MainForm").Width);
  EXPECT_EQ(client.bottom, DesignedWindow("MainForm").Height);
  const HWND display = FindWindowExA(main, nullptr, "Edit", nullptr);
  RECT box;
  GetWindowRect(display, &box);
  MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&box), 2);
  const TDesignedBox designed = DesignedControl("MainForm", "TimeDisplayEdit");
  EXPECT_EQ(box.left, designed.Left);
  EXPECT_EQ(box.top, designed.Top);
  EXPECT_EQ(box.right - box.left, designed.Width);
  EXPECT_EQ(box.bottom - box.top, designed.Height);
}

TEST_F(NativeDetails, ControlsAreSetInMsSansSerifOfElevenPixels) {
  const HWND display = FindWindowExA(Window("QuentroForm", DesignedCaption("MainForm").c_str()), nullptr, "Edit", nullptr);
  ASSERT_TRUE(display);
  const auto font = reinterpret_cast<HFONT>(SendMessageA(display, WM_GETFONT, 0, 0));
  LOGFONTA face{};
  ASSERT_TRUE(font && GetObjectA(font, sizeof face, &face));
  EXPECT_STREQ(face.lfFaceName, "MS Sans Serif");
  EXPECT_EQ(face.lfHeight, -11);
}

// Windows' "Show desktop" (Win+D) minimizes every shown window that can be
// minimized, and brings them back when asked again; a taskbar restores a
// minimized program by its entry. Here the entry is the one window that
// can be minimized, and minimized, it takes every window it owns along.
TEST_F(NativeDetails, ShowDesktopAndTheTaskbarTakeTheWholeProgramAwayAndBack) {
  OpenConfigure();
  OpenAbout();
  const HWND application = Window("QuentroApplication", QUENTRO_TITLE);
  const std::vector<HWND> shown = {Window("QuentroForm", DesignedCaption("MainForm").c_str()),
                                   Window("QuentroForm", DesignedCaption("ConfigDialog").c_str()),
                                   Window("QuentroForm", DesignedCaption("AboutBox").c_str())};
  for (HWND window : shown) ASSERT_TRUE(window && IsWindowVisible(window));
  std::vector<HWND> minimizable;
  for (HWND window : ThreadWindows(nullptr))
    if (IsWindowVisible(window) && !GetParent(window) && (GetWindowLongPtrA(window, GWL_STYLE) & WS_MINIMIZEBOX))
      minimizable.push_back(window);
  EXPECT_EQ(minimizable, std::vector<HWND>{application});
  for (HWND window : minimizable) PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(WaitUntil([&] {
    for (HWND window : shown)
      if (IsWindowVisible(window)) return false;
    return IsIconic(application) != FALSE;
  })) << "every window of the program minimized with its entry";
  PostMessageA(application, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(WaitUntil([&] {
    for (HWND window : shown)
      if (!IsWindowVisible(window)) return false;
    return !IsIconic(application);
  })) << "every window that was shown back with the entry";
  EXPECT_TRUE(Active(AboutBox)) << "the About box, active before, active again; active now: "
                                << ClassOf(GetActiveWindow()) << " \"" << TextOf(GetActiveWindow()) << "\"";
  EXPECT_EQ(Display(), "00:00:00:00.0");
}

// A window of the platform's own, without a form behind it.
class NoForm final : public TNativeWindowEvents {
public:
  void NativeActivated() override {}
  void NativeCloseRequested() override {}
  bool NativeKey(TNativeKey, TShiftState) override { return false; }
  void NativeFocusChanged() override {}
  void NativeFocusWanted() override {}
  void NativeFrameKnown() override {}
  void NativeShowingChanged(TWindowShowing) override {}
  void NativeWorkspaceChanged() override {}
  void NativeShownOnScreen() override {}
};

TEST(NativeFont, EverySizeTheScreenAsksForComesAtThatSize) {
  // The classic face is a bitmap font in a few sizes: 11 and 17 pixels are
  // among them (13 and 20 pixels a line), larger ones are not and come in
  // a scalable face, so that the text still grows with the screen.
  NoForm form;
  for (int pixels : {11, 17, 26, 40}) {
    SCOPED_TRACE(pixels);
    const std::unique_ptr<TNativeWindow> window = NativePlatform().CreateFormWindow(form);
    window->SetFont("MS Sans Serif", pixels);
    EXPECT_GE(window->TextHeight(), pixels);
    EXPECT_LE(window->TextHeight(), pixels * 4 / 3 + 1);
  }
}

}  // namespace
