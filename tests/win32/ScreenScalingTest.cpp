// The three windows as the screen shows them, at the resolution of the Wine
// prefix the test runs in: 96 dpi, the designed one, and 144 dpi (150 %).
// Every window is read back from the screen and measured in its pixels:
// the height and width of each text's ink against the same text at 96 dpi,
// that no text runs into its control's edge, the pictures against their
// source pixels, and where the windows stand. The captures are kept beside
// the test (screen-<dpi>dpi-<form>.bmp) for a person to look at.

#include "BehaviourTestSupport.h"
#include "DesignedGeometry.h"
#include "ScreenPixels.h"

#include "Pixmap.h"
#include "Resources.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// Letters are drawn in the text colour, black; an edge or a face never is.
bool IsInk(std::uint32_t pixel) {
  const int r = static_cast<int>(pixel >> 16 & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF),
            b = static_cast<int>(pixel & 0xFF);
  return r + g + b < 3 * 0x50;
}

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom past the last pixel
  bool Empty() const { return right <= left || bottom <= top; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

Box InkIn(const ScreenPart& screen, const Box& area) {
  Box ink{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (IsInk(screen.At(x, y))) {
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x + 1);
        ink.bottom = std::max(ink.bottom, y + 1);
      }
  return ink;
}

Box Inset(const RECT& rect, int by) { return {rect.left + by, rect.top + by, rect.right - by, rect.bottom - by}; }

SIZE TextExtent(HWND control) {
  char text[128] = {};
  GetWindowTextA(control, text, sizeof text);
  const HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size;
}

// Each text of the three windows, where its letters may go, and its ink at
// 96 dpi as measured on this screen in the classic face. A control's text
// is its caption in the description; the time box shows the zero time.
struct TextCase {
  const char* form;      // the window's description
  const char* control;
  const char* className;
  int border;            // the width of the control's edge, which no letter may touch; 0: no edge
  int inkHeightAt96;
  int inkWidthAt96;

  std::string Text() const {
    return std::string(control) == "TimeDisplayEdit" ? "00:00:00:00.0" : DesignedCaption(form, control);
  }
};

const TextCase texts[] = {
    {"MainForm", "TimeDisplayEdit", "Edit", 2, 9, 65},
    {"MainForm", "StartStopButton", "Button", 3, 11, 48},
    {"MainForm", "ResetButton", "Button", 3, 9, 27},
    {"ConfigDialog", "OKButton", "Button", 3, 9, 14},
    {"ConfigDialog", "CancelButton", "Button", 3, 9, 32},
    {"ConfigDialog", "AboutButton", "Button", 3, 9, 28},
    {"ConfigDialog", "AlwaysOnTopCheck", "Button", 0, 11, 66},
    {"AboutBox", "ProductName", "Static", 0, 10, 61},
    {"AboutBox", "Comments", "Static", 0, 9, 40},
    {"AboutBox", "Copyright", "Static", 0, 11, 77},
    {"AboutBox", "Version", "Static", 0, 11, 80},
    {"AboutBox", "OKButton", "Button", 3, 9, 14},
};

// Each window by its caption and its description, which says where it was
// designed to stand and how large its client area was; the About box is
// centred on the screen instead.
struct WindowCase {
  const char* form;  // the window's description
  bool centred;
};

const WindowCase windows[] = {
    {"MainForm", false},
    {"ConfigDialog", false},
    {"AboutBox", true},
};

std::uint32_t FaceColour() { return SystemColour(COLOR_BTNFACE); }

// The share of the drawn pixels that show the source pixel they stand for
// when `from` of the source is stretched over `drawn`, each screen pixel
// taking the source pixel under its centre, or where block edges round
// the other way, a neighbour of it. A blended colour matches none. The
// source's see-through colour shows the button face.
double NearestNeighbourMatch(const ScreenPart& screen, const Box& drawn, const TPixmap& source, const Box& from,
                             std::uint32_t seeThrough) {
  auto sourceColour = [&](int sx, int sy) {
    sx = std::clamp(sx, from.left, from.right - 1);
    sy = std::clamp(sy, from.top, from.bottom - 1);
    const std::uint32_t colour = source.At(sx, sy);
    return colour == seeThrough || colour == TPixmap::Transparent ? FaceColour() : colour;
  };
  int matches = 0;
  for (int y = drawn.top; y < drawn.bottom; ++y)
    for (int x = drawn.left; x < drawn.right; ++x) {
      const int sx = from.left + (2 * (x - drawn.left) + 1) * from.Width() / (2 * drawn.Width());
      const int sy = from.top + (2 * (y - drawn.top) + 1) * from.Height() / (2 * drawn.Height());
      bool match = false;
      for (int dy = -1; dy <= 1 && !match; ++dy)
        for (int dx = -1; dx <= 1 && !match; ++dx) match = screen.At(x, y) == sourceColour(sx + dx, sy + dy);
      if (match) ++matches;
    }
  return static_cast<double>(matches) / (drawn.Width() * drawn.Height());
}

class ScreenScaling : public InProcessProgram {
protected:
  void SetUp() override {
    InProcessProgram::SetUp();
    dpi_ = ScreenDpi();
    // The prefix is the one the run asked for, or every case would hold
    // trivially at 96 dpi.
    if (const char* asked = std::getenv("QUENTRO_WINE_DPI")) {
      ASSERT_EQ(dpi_, std::atoi(asked));
    }
    // A window of the test's own takes the activation, so that no control
    // draws its focus rectangle over the letters being measured.
    bystander_ = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 8, 8, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
  }

  void TearDown() override {
    DestroyWindow(bystander_);
    InProcessProgram::TearDown();
  }

  // The window read from the screen in front of the others, none of them
  // active, and kept as a picture.
  ScreenPart Look(HWND window, const char* name) {
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetActiveWindow(bystander_);
    EXPECT_TRUE(WaitUntil([&] { return GetActiveWindow() == bystander_; }));
    ScreenPart part = ReadSettled(window);
    SaveBitmap(part, "screen-" + std::to_string(dpi_) + "dpi-" + name + ".bmp");
    return part;
  }

  // Every window shown, each read while it was in front.
  void LookAtAll() {
    main_ = FormWindow(DesignedCaption("MainForm").c_str());
    screens_.push_back(Look(main_, "MainForm"));
    OpenConfigure();
    configure_ = FormWindow(DesignedCaption("ConfigDialog").c_str());
    screens_.push_back(Look(configure_, "ConfigDialog"));
    OpenAbout();
    about_ = FormWindow(DesignedCaption("AboutBox").c_str());
    screens_.push_back(Look(about_, "AboutBox"));
    // And the three together, as they stand on the screen.
    RECT all{};
    for (HWND window : {main_, configure_, about_}) {
      const RECT rect = ScreenRect(window);
      UnionRect(&all, &all, &rect);
    }
    SaveBitmap(ReadScreen(all), "screen-" + std::to_string(dpi_) + "dpi.bmp");
  }

  const ScreenPart& ScreenOf(const char* form) const {
    const std::string name = form;
    return screens_[name == "MainForm" ? 0 : name == "ConfigDialog" ? 1 : 2];
  }

  HWND WindowOf(const char* form) const {
    const std::string name = form;
    return name == "MainForm" ? main_ : name == "ConfigDialog" ? configure_ : about_;
  }

  double Scale() const { return dpi_ / 96.0; }

  int dpi_ = 96;
  HWND bystander_ = nullptr;
  HWND main_ = nullptr;
  HWND configure_ = nullptr;
  HWND about_ = nullptr;
  std::vector<ScreenPart> screens_;
};

TEST_F(ScreenScaling, EveryTextIsDrawnAtTheScreensSizeWhole) {
  ASSERT_NO_FATAL_FAILURE(LookAtAll());
  LOGFONTA firstFont{};
  for (const TextCase& c : texts) {
    const std::string text = c.Text();
    SCOPED_TRACE(std::string(c.form) + " / " + text);
    const HWND control = ControlOf(WindowOf(c.form), c.className, text.c_str());
    ASSERT_TRUE(control);
    // One face and size for all of them.
    LOGFONTA font{};
    ASSERT_TRUE(GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof font, &font));
    if (&c == texts) firstFont = font;
    EXPECT_STREQ(font.lfFaceName, firstFont.lfFaceName);
    EXPECT_EQ(font.lfHeight, firstFont.lfHeight);

    const RECT rect = ScreenRect(control);
    const ScreenPart& screen = ScreenOf(c.form);
    Box area = Inset(rect, c.border);
    // A check box's own box stands left of its text, with a gap of face.
    if ((GetWindowLongPtrA(control, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
      auto faceOnly = [&](int x) {
        for (int y = area.top; y < area.bottom; ++y)
          if (screen.At(x, y) != FaceColour()) return false;
        return true;
      };
      while (area.left < area.right && faceOnly(area.left)) ++area.left;
      while (area.left < area.right && !faceOnly(area.left)) ++area.left;
    }
    const Box ink = InkIn(screen, area);
    ASSERT_FALSE(ink.Empty()) << "no letters drawn";
    std::printf("%-14s %-18s ink %2d x %3d at %d,%d in %ld x %ld; extent %ld\n", c.form, text.c_str(), ink.Height(),
                ink.Width(), ink.left - static_cast<int>(rect.left), ink.top - static_cast<int>(rect.top),
                rect.right - rect.left, rect.bottom - rect.top, TextExtent(control).cx);

    // As tall and as wide as the screen's resolution makes them.
    EXPECT_NEAR(ink.Height(), c.inkHeightAt96 * Scale(), 1 + c.inkHeightAt96 * Scale() * 0.1);
    EXPECT_NEAR(ink.Width(), c.inkWidthAt96 * Scale(), 1 + c.inkWidthAt96 * Scale() * 0.12);
    // Whole: the ink is as wide as the font says the text is, so no letter
    // is cut or spread apart, and it keeps off the control's edge.
    const SIZE extent = TextExtent(control);
    EXPECT_LE(ink.Width(), extent.cx);
    EXPECT_GE(ink.Width(), extent.cx - 3);
    if (c.border > 0) {
      EXPECT_GT(ink.left, area.left);
      EXPECT_GT(ink.top, area.top);
      EXPECT_LT(ink.right, area.right);
      EXPECT_LT(ink.bottom, area.bottom);
    }
  }
}

TEST_F(ScreenScaling, PicturesGrowWithTheirControlsInSquarePixels) {
  ASSERT_NO_FATAL_FAILURE(LookAtAll());

  // The About box's picture fills its control, each source pixel a square
  // block: 2 x 2 screen pixels at 96 dpi, 3 x 3 at 144.
  const TPixmap icon = ReadXpm(Resource("MainIcon.xpm"));
  const HWND image = ControlOf(about_, "QuentroImage", nullptr);
  ASSERT_TRUE(image);
  const RECT imageRect = ScreenRect(image);
  const Box drawn = Inset(imageRect, 0);
  std::printf("picture %d x %d for %d x %d\n", drawn.Width(), drawn.Height(), icon.Width, icon.Height);
  EXPECT_EQ(drawn.Width(), drawn.Height());
  EXPECT_EQ(drawn.Width() / icon.Width, static_cast<int>(2 * Scale()));
  EXPECT_GE(NearestNeighbourMatch(ScreenOf("AboutBox"), drawn, icon, {0, 0, icon.Width, icon.Height},
                                  TPixmap::Transparent),
            0.99);

  // The options button's glyph grows as its button grew from the designed
  // 21 pixels, the same both ways, and is drawn pixel for pixel from its
  // first face (left half); its bottom-left colour is see-through.
  const TPixmap glyphs = ReadXpm(Resource("OptionsGlyph.xpm"));
  const int faceWidth = glyphs.Width / 2;
  const std::uint32_t seeThrough = glyphs.At(0, glyphs.Height - 1);
  Box source{faceWidth, glyphs.Height, 0, 0};
  for (int y = 0; y < glyphs.Height; ++y)
    for (int x = 0; x < faceWidth; ++x)
      if (glyphs.At(x, y) != seeThrough && glyphs.At(x, y) != TPixmap::Transparent) {
        source = {std::min(source.left, x), std::min(source.top, y), std::max(source.right, x + 1),
                  std::max(source.bottom, y + 1)};
      }
  const HWND button = ControlOf(main_, "QuentroSpeedButton", nullptr);
  ASSERT_TRUE(button);
  const RECT buttonRect = ScreenRect(button);
  const ScreenPart& screen = ScreenOf("MainForm");
  const Box face = Inset(buttonRect, 2);  // inside the raised edge
  Box glyph{face.right, face.bottom, face.left, face.top};
  for (int y = face.top; y < face.bottom; ++y)
    for (int x = face.left; x < face.right; ++x)
      if (screen.At(x, y) != FaceColour()) {
        glyph = {std::min(glyph.left, x), std::min(glyph.top, y), std::max(glyph.right, x + 1),
                 std::max(glyph.bottom, y + 1)};
      }
  ASSERT_FALSE(glyph.Empty()) << "no glyph drawn";
  const double across = static_cast<double>(glyph.Width()) / source.Width();
  const double down = static_cast<double>(glyph.Height()) / source.Height();
  const double buttonGrew = (buttonRect.right - buttonRect.left) / 21.0;
  std::printf("glyph %d x %d for %d x %d in a button of %ld\n", glyph.Width(), glyph.Height(), source.Width(),
              source.Height(), buttonRect.right - buttonRect.left);
  EXPECT_NEAR(across, down, 1.0 / source.Width());
  EXPECT_NEAR(across, buttonGrew, 0.1);
  EXPECT_GE(NearestNeighbourMatch(screen, glyph, glyphs, source, seeThrough), 0.99);
}

TEST_F(ScreenScaling, WindowsGrowAndMoveTogether) {
  ASSERT_NO_FATAL_FAILURE(LookAtAll());
  // The windows grow by the text's height over the designed one, which the
  // face sets: near the screen's resolution, and the same for all three.
  RECT mainClient{};
  GetClientRect(main_, &mainClient);
  const double grew = mainClient.right / static_cast<double>(DesignedWindow("MainForm").Width);
  EXPECT_NEAR(grew, Scale(), 0.1);
  for (const WindowCase& w : windows) {
    SCOPED_TRACE(w.form);
    const HWND window = WindowOf(w.form);
    const TDesignedBox designed = DesignedWindow(w.form);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_NEAR(client.right, designed.Width * grew, 1.5);
    EXPECT_NEAR(client.bottom, designed.Height * grew, 1.5);
    const RECT outer = ScreenRect(window);
    if (w.centred) {
      EXPECT_NEAR(outer.left, (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2, 1);
      EXPECT_NEAR(outer.top, (GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2, 1);
    } else {
      EXPECT_NEAR(outer.left, designed.Left * grew, 1.5);
      EXPECT_NEAR(outer.top, designed.Top * grew, 1.5);
    }
  }
  // Configure was designed beside the main window, and stays there.
  EXPECT_GE(ScreenRect(configure_).left, ScreenRect(main_).right);
}

}  // namespace
