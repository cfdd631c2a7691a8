// The three windows in the system's colours, read back from the screen: in
// the session's prefix whose colours are a high-contrast set (black faces,
// white text, green shadows), and again after SetSysColors changes them
// while the program runs, as a user's change of colour scheme does.

#include "BehaviourTestSupport.h"
#include "DesignedGeometry.h"
#include "ScreenPixels.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t black = 0x000000, white = 0xFFFFFF, green = 0x00FF00;

// Whether any pixel of the rectangle (inset by `by`) has the colour.
bool Shows(const ScreenPart& screen, RECT rect, std::uint32_t colour, int by = 0) {
  for (int y = rect.top + by; y < rect.bottom - by; ++y)
    for (int x = rect.left + by; x < rect.right - by; ++x)
      if (screen.At(x, y) == colour) return true;
  return false;
}

// The colour in a window's client area just inside its bottom right
// corner, where no control lies: the window's face.
std::uint32_t Face(const ScreenPart& screen, HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT corner{client.right - 2, client.bottom - 2};
  ClientToScreen(window, &corner);
  return screen.At(corner.x, corner.y);
}

class SystemColours : public InProcessProgram {
protected:
  void SetUp() override {
    InProcessProgram::SetUp();
    // The prefix is the high-contrast one, or every case would hold in the
    // classic colours trivially.
    ASSERT_EQ(SystemColour(COLOR_BTNFACE), black);
    ASSERT_EQ(SystemColour(COLOR_BTNTEXT), white);
    ASSERT_EQ(SystemColour(COLOR_BTNSHADOW), green);
    // At their first places, none covers another.
    OpenConfigure();
    OpenAbout();
    for (const char* form : {"MainForm", "ConfigDialog", "AboutBox"}) windows_.push_back(FormWindow(DesignedCaption(form).c_str()));
  }

  // The three windows as the screen shows them now, without asking them to
  // draw themselves anew: what a change of colours drew is what shows.
  ScreenPart Screen() const {
    RECT all{};
    for (HWND window : windows_) {
      const RECT rect = ScreenRect(window);
      UnionRect(&all, &all, &rect);
    }
    return ReadScreen(all);
  }

  std::vector<HWND> windows_;
};

TEST_F(SystemColours, TheWindowsShowTheSystemsColours) {
  for (HWND window : windows_) ReadSettled(window);
  const ScreenPart screen = Screen();
  SaveBitmap(screen, "screen-high-contrast.bmp");
  for (HWND window : windows_) EXPECT_EQ(Face(screen, window), black) << "a window's face";

  const HWND startStop = ControlOf(windows_[0], "Button", "Start/Stop");
  const RECT button = ScreenRect(startStop);
  EXPECT_TRUE(Shows(screen, button, white, 3)) << "the caption in the button text colour";
  EXPECT_TRUE(Shows(screen, button, green)) << "the bevel's shadow";
  EXPECT_FALSE(Shows(screen, button, 0xC0C0C0)) << "a classic grey face";

  const RECT label = ScreenRect(ControlOf(windows_[2], "Static", "Orbelline"));
  EXPECT_TRUE(Shows(screen, label, white)) << "the label in the window text colour";
  EXPECT_TRUE(Shows(screen, ScreenRect(ControlOf(windows_[1], "Button", "AlwaysOnTop")), white))
      << "the check box's caption";
  // The time box keeps the window colour of the set, its text the window
  // text colour.
  const RECT box = ScreenRect(ControlOf(windows_[0], "Edit", nullptr));
  EXPECT_TRUE(Shows(screen, box, SystemColour(COLOR_WINDOW), 3));
  EXPECT_TRUE(Shows(screen, box, white, 3)) << "the time";
}

TEST_F(SystemColours, ChangingThemWhileTheProgramRunsRepaintsEveryWindow) {
  for (HWND window : windows_) ReadSettled(window);
  const int elements[] = {COLOR_BTNFACE, COLOR_BTNTEXT};
  const COLORREF before[] = {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT)};
  const COLORREF after[] = {RGB(0, 0, 128), RGB(255, 255, 0)};
  ASSERT_TRUE(SetSysColors(2, elements, after));
  ScreenPart screen;
  const bool repainted = WaitUntil([&] {
    screen = Screen();
    return std::all_of(windows_.begin(), windows_.end(), [&](HWND w) { return Face(screen, w) == 0x000080; });
  });
  SaveBitmap(screen, "screen-colours-changed.bmp");
  SetSysColors(2, elements, before);
  EXPECT_TRUE(repainted) << "every window's face in the new colour";
  EXPECT_TRUE(Shows(screen, ScreenRect(ControlOf(windows_[0], "Button", "Start/Stop")), 0xFFFF00, 3))
      << "the caption in the new button text colour";
}

}  // namespace
