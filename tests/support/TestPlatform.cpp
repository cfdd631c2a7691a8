/*
 * Wraps the backend's platform so that a test can take its timers away or move its primary
 * monitor, while the other calls go straight through. NativePlatform() hands out the one wrapper,
 * so whoever asks for the platform meets the test's settings without knowing of them. Those
 * settings last until they are set back: the timer flag is read at each start of a timer, the
 * monitor's place at each question about the screen or work area.
 */
#include "TestPlatform.h"

#include "TestDriver.h"

namespace {

bool timersRunOut = false;

// A system timer that cannot be had while the system has run out of them.
class TestTimer final : public TNativeTimer {
public:
  explicit TestTimer(std::unique_ptr<TNativeTimer> real) : real_(std::move(real)) {}
  // Timers created before the flag was set fail as well. The real timer is not touched then, so
  // one already running keeps running.
  bool Start(int milliseconds) override { return !timersRunOut && real_->Start(milliseconds); }
  void Stop() override { real_->Stop(); }
  TNativeTimer& Real() { return *real_; }

private:
  std::unique_ptr<TNativeTimer> real_;
};

// The backend's platform, with its timers in test timers.
class Platform final : public TNativePlatform {
public:
  std::unique_ptr<TNativeWindow> CreateFormWindow(TNativeWindowEvents& events) override {
    return backend_.CreateFormWindow(events);
  }
  std::unique_ptr<TNativeTimer> CreateTimer(std::function<void()> expired) override {
    return std::make_unique<TestTimer>(backend_.CreateTimer(std::move(expired)));
  }
  void SetHints(bool on, int pause, int hidePause) override { backend_.SetHints(on, pause, hidePause); }
  void RunLoop() override { backend_.RunLoop(); }
  void Quit() override { backend_.Quit(); }
  void OnEndSession(std::function<void()> end, std::function<void()> endNow) override {
    backend_.OnEndSession(std::move(end), std::move(endNow));
  }
  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    backend_.ShowErrorBox(caption, text);
  }
  // A primary monitor of the test's own: the screen and its work area
  // moved to where the test put the monitor.
  TRect PrimaryScreen() const override { return Moved(backend_.PrimaryScreen()); }
  TRect WorkArea() const override { return Moved(backend_.WorkArea()); }
  int PixelsPerInch() const override { return backend_.PixelsPerInch(); }
  TShowCommand StartupShowCommand() const override { return backend_.StartupShowCommand(); }
  std::string ProgramFileName() const override { return backend_.ProgramFileName(); }
  void Shutdown() override { backend_.Shutdown(); }

  TPoint primaryAt;
  bool primaryMoved = false;

private:
  TRect Moved(TRect r) const {
    if (!primaryMoved) return r;
    // Both rectangles shift by the screen's own offset, so the work area keeps its distance from
    // the screen's edges: with the screen at 0,0 and a work area from 0,30, moving to 1920,100
    // gives a work area from 1920,130.
    const TRect screen = backend_.PrimaryScreen();
    const int dx = primaryAt.X - screen.Left, dy = primaryAt.Y - screen.Top;
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
  }

  TNativePlatform& backend_ = BackendPlatform();
};

Platform& TheTestPlatform() {
  // Built on the first call, so BackendPlatform() is not asked during static initialisation.
  static Platform platform;
  return platform;
}

}  // namespace

TNativePlatform& NativePlatform() { return TheTestPlatform(); }

namespace TestDriver {
void SetSystemTimersRunOut(bool runOut) { timersRunOut = runOut; }

void SetPrimaryScreenAt(TPoint topLeft) {
  TheTestPlatform().primaryAt = topLeft;
  TheTestPlatform().primaryMoved = true;
}

void ResetPrimaryScreen() { TheTestPlatform().primaryMoved = false; }
}  // namespace TestDriver

namespace TestPlatform {

TNativeTimer& RealTimer(TNativeTimer& timer) {
  // The pointer form of the cast gives null for a timer that is not wrapped, which is then
  // returned as it came.
  auto* test = dynamic_cast<TestTimer*>(&timer);
  return test ? test->Real() : timer;
}

}  // namespace TestPlatform
