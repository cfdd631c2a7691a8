// quentro.exe as Windows starts it and ends it: the show command in its
// start-up information, its one taskbar entry, the ways it is ended from
// outside, and start-ups that fail before the loop runs.

#include "DesignedGeometry.h"
#include "WineProgramSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr char Program[] = "quentro.exe";
constexpr char ZeroTime[] = "00:00:00:00.0";

// What a taskbar lists: shown, unowned windows that are not tool windows.
std::vector<HWND> TaskbarEntries(const StartedProgram& program) {
  std::vector<HWND> entries;
  for (HWND hwnd : program.TopLevelWindows()) {
    const bool toolWindow = (GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
    if (IsWindowVisible(hwnd) && !GetWindow(hwnd, GW_OWNER) && !toolWindow) entries.push_back(hwnd);
  }
  return entries;
}

std::string Describe(const std::vector<HWND>& windows) {
  std::string list;
  for (HWND hwnd : windows) list += "\n  " + ClassOf(hwnd) + " \"" + TextOf(hwnd) + "\"";
  return list;
}

struct Windows {
  HWND application = nullptr;
  HWND main = nullptr;
  HWND display = nullptr;
};

// quentro.exe started with a show command, and its windows found.
class ProgramRun : public ::testing::Test {
protected:
  void Start(WORD showCommand) {
    program_ = std::make_unique<StartedProgram>(Program, showCommand);
    ASSERT_TRUE(program_->Started());
    ASSERT_TRUE(WaitFor([&] {
      windows_.application = program_->Window("QuentroApplication");
      windows_.main = program_->Window("QuentroForm", DesignedCaption("MainForm").c_str());
      return windows_.application && windows_.main;
    })) << "the program's windows did not appear";
    windows_.display = FindWindowExA(windows_.main, nullptr, "Edit", nullptr);
  }

  // Started normally, and showing the time.
  void StartShowingZero() {
    ASSERT_NO_FATAL_FAILURE(Start(SW_SHOWNORMAL));
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(windows_.main) && DisplayShowsZero(); }));
  }

  bool DisplayShowsZero() const { return TextOf(windows_.display) == ZeroTime; }

  void CloseAndExpectExitCode0() {
    PostMessageA(windows_.main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program_->ExitCode(), 0u);
  }

  std::unique_ptr<StartedProgram> program_;
  Windows windows_;
};

using ProgramStart = ProgramRun;

TEST_F(ProgramStart, ShowCommandThreeMaximizes) {
  ASSERT_NO_FATAL_FAILURE(Start(SW_SHOWMAXIMIZED));
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(windows_.main) && IsZoomed(windows_.main); }));
  EXPECT_TRUE(WaitFor([&] { return DisplayShowsZero(); }));
  CloseAndExpectExitCode0();
}

TEST_F(ProgramStart, ShowCommandSevenMinimizesWithoutShowingUntilRestored) {
  ASSERT_NO_FATAL_FAILURE(Start(SW_SHOWMINNOACTIVE));
  ASSERT_TRUE(WaitFor([&] { return IsIconic(windows_.application); }));
  Sleep(500);  // time for anything that should not happen
  EXPECT_FALSE(IsWindowVisible(windows_.main));
  EXPECT_NE(GetForegroundWindow(), windows_.main);
  EXPECT_EQ(TextOf(windows_.display), "") << "the display is built on the first activation";

  // Restoring the taskbar entry shows and activates the window.
  PostMessageA(windows_.application, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(windows_.main) && !IsIconic(windows_.application); }));
  EXPECT_TRUE(WaitFor([&] { return DisplayShowsZero(); }));
  CloseAndExpectExitCode0();
}

TEST_F(ProgramStart, AnyOtherShowCommandShowsTheWindowNormallyWithOneTaskbarEntry) {
  ASSERT_NO_FATAL_FAILURE(StartShowingZero());
  EXPECT_FALSE(IsZoomed(windows_.main));
  EXPECT_FALSE(IsIconic(windows_.main));
  RECT outer;
  GetWindowRect(windows_.main, &outer);
  EXPECT_EQ(outer.left, DesignedWindow("MainForm").Left);
  EXPECT_EQ(outer.top, DesignedWindow("MainForm").Top);

  const std::vector<HWND> entries = TaskbarEntries(*program_);
  ASSERT_EQ(entries.size(), 1u) << Describe(entries);
  EXPECT_EQ(entries[0], windows_.application);
  EXPECT_EQ(TextOf(entries[0]), QUENTRO_TITLE);
  // Its icon is checked from inside (NativeDetailsTest.cpp): Wine answers
  // no WM_GETICON that comes from another process.
  EXPECT_EQ(GetWindow(windows_.main, GW_OWNER), windows_.application);
  CloseAndExpectExitCode0();
}

TEST_F(ProgramStart, TheTaskbarEntryMinimizesAndRestoresTheWholeProgram) {
  ASSERT_NO_FATAL_FAILURE(StartShowingZero());
  PostMessageA(windows_.application, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(WaitFor([&] { return IsIconic(windows_.application) && !IsWindowVisible(windows_.main); }));
  PostMessageA(windows_.application, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsIconic(windows_.application) && IsWindowVisible(windows_.main); }));
  CloseAndExpectExitCode0();
}

// The ways the program is ended from outside while it runs, each of which
// ends it normally.
struct Ending {
  const char* name;
  void (*end)(const Windows& windows);
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class ProgramEnd : public ProgramRun, public ::testing::WithParamInterface<Ending> {};

TEST_P(ProgramEnd, EndsWithExitCode0) {
  ASSERT_NO_FATAL_FAILURE(StartShowingZero());
  GetParam().end(windows_);
  EXPECT_EQ(program_->ExitCode(), 0u);
}

const Ending endings[] = {
    {"CloseOnTheMainWindow", [](const Windows& windows) { PostMessageA(windows.main, WM_CLOSE, 0, 0); }},
    // The taskbar entry is the application window: its Close, and the
    // same chosen from its window menu.
    {"CloseOnTheTaskbarEntry",
     [](const Windows& windows) { PostMessageA(windows.application, WM_CLOSE, 0, 0); }},
    {"CloseFromTheTaskbarEntrysMenu",
     [](const Windows& windows) { PostMessageA(windows.application, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"TheEndOfTheSession",
     [](const Windows& windows) {
       DWORD_PTR agreed = 0;
       ASSERT_TRUE(SendMessageTimeoutA(windows.application, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                       SMTO_ABORTIFHUNG, 5000, &agreed));
       EXPECT_EQ(agreed, TRUE);
       EXPECT_TRUE(IsWindow(windows.main)) << "agreeing ends nothing yet";
       PostMessageA(windows.application, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
     }},
};

INSTANTIATE_TEST_SUITE_P(Endings, ProgramEnd, ::testing::ValuesIn(endings),
                         [](const ::testing::TestParamInfo<Ending>& info) { return info.param.name; });

// Finds the system's message box among the program's windows.
HWND MessageBoxOf(const StartedProgram& program) {
  HWND box = nullptr;
  WaitFor([&] {
    box = program.Window("#32770");
    return box && IsWindowVisible(box);
  });
  return box;
}

// A program whose description of one form names a property no form has.
struct SpoiltProgram {
  const char* file;
  const char* form;
};

void PrintTo(const SpoiltProgram& program, std::ostream* out) { *out << program.file; }

class FailedStart : public ::testing::TestWithParam<SpoiltProgram> {};

TEST_P(FailedStart, IsAnApplicationErrorWithNoWindowShownAndExitCode1) {
  StartedProgram program(GetParam().file, SW_SHOWNORMAL);
  ASSERT_TRUE(program.Started());
  const HWND box = MessageBoxOf(program);
  ASSERT_TRUE(box) << "no error box appeared";
  EXPECT_EQ(TextOf(box), "Application Error");
  // The first line names the exception and the module, the second what
  // went wrong: the form and the name it does not know.
  const std::string text = TextOf(GetDlgItem(box, 0xFFFF));
  const std::string message = text.substr(text.find('\n') + 1);
  EXPECT_NE(text.find('\n'), std::string::npos) << text;
  EXPECT_NE(message.find(GetParam().form), std::string::npos) << text;
  EXPECT_NE(message.find("Captoin"), std::string::npos) << text;

  // While the box shows, it is all of the program that the screen and the
  // taskbar have.
  std::vector<HWND> entries = TaskbarEntries(program);
  std::erase(entries, box);
  EXPECT_TRUE(entries.empty()) << "taskbar entries beside the box:" << Describe(entries);
  std::vector<HWND> shown;
  for (HWND hwnd : program.TopLevelWindows())
    if (hwnd != box && IsWindowVisible(hwnd)) shown.push_back(hwnd);
  EXPECT_TRUE(shown.empty()) << "windows shown beside the box:" << Describe(shown);

  EXPECT_EQ(program.ExitCode(0), STILL_ACTIVE) << "the program waits for the box";
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(program.ExitCode(), 1u);
}

INSTANTIATE_TEST_SUITE_P(SpoiltDescriptions, FailedStart,
                         ::testing::Values(SpoiltProgram{"quentro_spoilt_MainForm.exe", "MainForm"},
                                           SpoiltProgram{"quentro_spoilt_ConfigDialog.exe", "ConfigDialog"},
                                           SpoiltProgram{"quentro_spoilt_AboutBox.exe", "AboutBox"}),
                         [](const ::testing::TestParamInfo<SpoiltProgram>& info) { return info.param.form; });

}  // namespace
