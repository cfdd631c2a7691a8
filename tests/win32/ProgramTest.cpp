// quentro.exe as Windows starts it and ends it: the show command in its
// start-up information, its one taskbar entry, the end of the user's
// session, and a start-up that fails before the loop runs.

#include "ProgramTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Given without a path, so CreateProcess looks first in the directory of the test program itself.
constexpr char Program[] = "quentro.exe";
// Also serves as the sign that the program is ready, since the display stays empty until the first
// activation.
constexpr char ZeroTime[] = "00:00:00:00.0";

// Handles of another process's windows; nullptr stands for one that was not found.
struct Windows {
  HWND application = nullptr;
  HWND main = nullptr;
  HWND display = nullptr;
};

// Polls until both top-level windows exist, because the new process creates them in its own time.
// It returns a value, so it can only use EXPECT; callers must assert the handles they need before
// going on.
Windows FindWindows(const StartedProgram& program) {
  Windows found;
  EXPECT_TRUE(WaitFor([&] {
    found.application = program.Window("QuentroApplication");
    found.main = program.Window("QuentroForm", "Quentro");
    return found.application && found.main;
  })) << "the program's windows did not appear";
  // Looked up once, without polling, as a child of the main window that was just found.
  if (found.main) found.display = FindWindowExA(found.main, nullptr, "Edit", nullptr);
  return found;
}

// The close is posted, so the test does not wait inside the program's handling of it. ExitCode
// then waits up to 15 seconds; a program that hangs yields STILL_ACTIVE and fails the comparison.
void CloseAndExpectExitCode0(const StartedProgram& program, HWND main) {
  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.ExitCode(), 0u);
}

TEST(ProgramStart, ShowCommandThreeMaximizes) {
  // If an assertion leaves the test early, the destructor terminates a program that is still
  // running, so none is left over for the next test.
  StartedProgram program(Program, SW_SHOWMAXIMIZED);
  ASSERT_TRUE(program.Started());
  const Windows windows = FindWindows(program);
  ASSERT_TRUE(windows.main);
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(windows.main) && IsZoomed(windows.main); }));
  EXPECT_TRUE(WaitFor([&] { return TextOf(windows.display) == ZeroTime; }));
  CloseAndExpectExitCode0(program, windows.main);
}

TEST(ProgramStart, ShowCommandSevenMinimizesWithoutShowingUntilRestored) {
  StartedProgram program(Program, SW_SHOWMINNOACTIVE);
  ASSERT_TRUE(program.Started());
  const Windows windows = FindWindows(program);
  ASSERT_TRUE(windows.main);
  // The minimized window is the taskbar entry's; the main window is simply not shown.
  ASSERT_TRUE(WaitFor([&] { return IsIconic(windows.application); }));
  // Polling can't prove that something stays away, so the checks below come after a fixed wait.
  Sleep(500);  // time for anything that should not happen
  EXPECT_FALSE(IsWindowVisible(windows.main));
  EXPECT_NE(GetForegroundWindow(), windows.main);
  EXPECT_EQ(TextOf(windows.display), "") << "the display is built on the first activation";

  // Restoring the taskbar entry shows and activates the window.
  PostMessageA(windows.application, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(windows.main) && !IsIconic(windows.application); }));
  EXPECT_TRUE(WaitFor([&] { return TextOf(windows.display) == ZeroTime; }));
  CloseAndExpectExitCode0(program, windows.main);
}

TEST(ProgramStart, AnyOtherShowCommandShowsTheWindowNormallyWithOneTaskbarEntry) {
  StartedProgram program(Program, SW_SHOWNORMAL);
  ASSERT_TRUE(program.Started());
  const Windows windows = FindWindows(program);
  ASSERT_TRUE(windows.main);
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(windows.main) && TextOf(windows.display) == ZeroTime; }));
  EXPECT_FALSE(IsZoomed(windows.main));
  EXPECT_FALSE(IsIconic(windows.main));
  RECT outer;
  GetWindowRect(windows.main, &outer);
  // GetWindowRect gives screen coordinates with the frame included, so these numbers fix the outer
  // corner, not the client area.
  EXPECT_EQ(outer.left, 211);
  EXPECT_EQ(outer.top, 128);

  // What a taskbar lists: shown, unowned windows that are not tool windows.
  std::vector<HWND> entries;
  for (HWND hwnd : program.TopLevelWindows()) {
    const bool toolWindow = (GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
    // The main window is visible too, but it is owned by the application window and so drops out,
    // leaving one entry.
    if (IsWindowVisible(hwnd) && !GetWindow(hwnd, GW_OWNER) && !toolWindow) entries.push_back(hwnd);
  }
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0], windows.application);
  EXPECT_EQ(TextOf(entries[0]), "Quentro 0.9");
  // Its icon is checked from inside (TaskbarIconTest.cpp): Wine answers
  // no WM_GETICON that comes from another process.
  EXPECT_EQ(GetWindow(windows.main, GW_OWNER), windows.application);
  CloseAndExpectExitCode0(program, windows.main);
}

TEST(ProgramStart, TheTaskbarEntryMinimizesAndRestoresTheWholeProgram) {
  StartedProgram program(Program, SW_SHOWNORMAL);
  ASSERT_TRUE(program.Started());
  const Windows windows = FindWindows(program);
  ASSERT_TRUE(windows.main);
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(windows.main) && TextOf(windows.display) == ZeroTime; }));
  PostMessageA(windows.application, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  // Windows hides the owned windows of a minimized owner, so the main window is expected to be
  // invisible, not iconic.
  EXPECT_TRUE(WaitFor([&] { return IsIconic(windows.application) && !IsWindowVisible(windows.main); }));
  PostMessageA(windows.application, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsIconic(windows.application) && IsWindowVisible(windows.main); }));
  CloseAndExpectExitCode0(program, windows.main);
}

TEST(ProgramEnd, TheEndOfTheSessionIsAgreedToAndEndsWithExitCode0) {
  StartedProgram program(Program, SW_SHOWNORMAL);
  ASSERT_TRUE(program.Started());
  const Windows windows = FindWindows(program);
  ASSERT_TRUE(windows.application);
  ASSERT_TRUE(WaitFor([&] { return TextOf(windows.display) == ZeroTime; }));
  // Starts at 0, so only an answer from the program can make it TRUE. The call's own result tells
  // merely whether an answer came within 5 seconds.
  DWORD_PTR agreed = 0;
  ASSERT_TRUE(SendMessageTimeoutA(windows.application, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                                  5000, &agreed));
  EXPECT_EQ(agreed, TRUE);
  EXPECT_TRUE(IsWindow(windows.main)) << "agreeing ends nothing yet";
  // Posted, not sent, because the program ends in response and might never reply. TRUE says that
  // the session really is ending.
  PostMessageA(windows.application, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_EQ(program.ExitCode(), 0u);
}

// Finds the system's message box among the program's windows.
HWND MessageBoxOf(const StartedProgram& program) {
  HWND box = nullptr;
  WaitFor([&] {
    box = program.Window("#32770");
    return box && IsWindowVisible(box);
  });
  // Still nullptr if no box was found within WaitFor's 10 seconds; the caller asserts on it.
  return box;
}

TEST(ProgramStart, ABadFormDescriptionIsAnApplicationErrorAndExitCode1) {
  // Built with a main-window description that names a property no form has.
  StartedProgram program("quentro_bad_description.exe", SW_SHOWNORMAL);
  ASSERT_TRUE(program.Started());
  const HWND box = MessageBoxOf(program);
  ASSERT_TRUE(box) << "no error box appeared";
  EXPECT_EQ(TextOf(box), "Application Error");
  // 0xFFFF is the control id of the text in a system message box.
  const std::string text = TextOf(GetDlgItem(box, 0xFFFF));
  EXPECT_NE(text.find("MainForm"), std::string::npos) << text;
  // The misspelling is the property name the bad description uses, so it must stay as it is.
  // Searching for the two names leaves the rest of the wording free.
  EXPECT_NE(text.find("Captoin"), std::string::npos) << text;
  EXPECT_EQ(program.Window("QuentroForm", "Quentro"), nullptr) << "no window was left showing";
  // A wait of 0 only asks for the present state. This has to come before the OK below, which lets
  // the program end.
  EXPECT_EQ(program.ExitCode(0), STILL_ACTIVE) << "the program waits for the box";
  // Does what a press of OK does, without needing the box in the foreground.
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(program.ExitCode(), 1u);
}

}  // namespace
