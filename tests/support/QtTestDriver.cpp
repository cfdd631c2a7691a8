// The test driver on Qt: mouse and key events through QTest, which sends
// them as spontaneous input to the widget, and the timer's own QTimerEvent.

#include "TestDriver.h"
#include "TestPlatform.h"

#include "Control.h"
#include "Form.h"
#include "QtTimer.h"
#include "Timer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <stdexcept>

namespace TestDriver {

namespace {

QWidget* WindowOf(const TForm& form) { return dynamic_cast<QWidget*>(&form.NativeWindow()); }

Qt::Key QtKey(TTestKey key) {
  switch (key) {
    case TTestKey::Tab: return Qt::Key_Tab;
    case TTestKey::Enter: return Qt::Key_Return;
    case TTestKey::Escape: return Qt::Key_Escape;
    case TTestKey::Space: return Qt::Key_Space;
    case TTestKey::Left: return Qt::Key_Left;
    case TTestKey::Right: return Qt::Key_Right;
    case TTestKey::Up: return Qt::Key_Up;
    case TTestKey::Down: return Qt::Key_Down;
  }
  throw std::logic_error("unknown key");
}

}  // namespace

void Click(TControl& control) {
  auto* widget = dynamic_cast<QWidget*>(&control.Native());
  // A press in a window that is not active activates it first: the window
  // manager's part of a click, which the offscreen platform has no one for.
  QWidget* window = widget->window();
  if (!window->isActiveWindow()) {
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) throw std::runtime_error("the clicked window did not become active");
  }
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void PressKey(TForm& form, TTestKey key, TShiftState shift) {
  QWidget* window = WindowOf(form);
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  Qt::KeyboardModifiers modifiers;
  if (shift.Shift) modifiers |= Qt::ShiftModifier;
  if (shift.Ctrl) modifiers |= Qt::ControlModifier;
  if (shift.Alt) modifiers |= Qt::AltModifier;
  // Shift+Tab arrives from the keyboard as Backtab.
  const Qt::Key qtKey = key == TTestKey::Tab && shift.Shift ? Qt::Key_Backtab : QtKey(key);
  QTest::keyClick(target, qtKey, modifiers);
}

void DeliverTimerEvent(TTimer& timer) {
  auto& native = dynamic_cast<QtTimer&>(TestPlatform::RealTimer(timer.Native()));
  QTimerEvent expiry(native.TimerId());
  QCoreApplication::sendEvent(&native, &expiry);
}

void Close(TForm& form) { WindowOf(form)->close(); }

bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
  return QTest::qWaitFor(condition, milliseconds);
}

void ProcessEvents(int milliseconds) { QTest::qWait(milliseconds); }

bool IsActiveWindow(const TForm& form) { return WindowOf(form)->isActiveWindow(); }

// The native window's own stacking, not the widget's record of what it was
// asked: the backend changes the window in place, and a widget whose flags
// were set without its window would pass here wrongly otherwise.
bool IsTopMost(const TForm& form) {
  const QWindow* window = WindowOf(form)->windowHandle();
  return window && window->flags().testFlag(Qt::WindowStaysOnTopHint);
}

TPoint WindowPosition(const TForm& form) {
  const QPoint outer = WindowOf(form)->pos();
  return {outer.x(), outer.y()};
}

struct TErrorBoxAnswerer::TState {
  std::vector<TErrorBox> seen;
  QTimer timer;
};

TErrorBoxAnswerer::TErrorBoxAnswerer() : state_(std::make_unique<TState>()) {
  state_->timer.setInterval(5);
  QObject::connect(&state_->timer, &QTimer::timeout, [state = state_.get()] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    state->seen.push_back({box->windowTitle().toStdString(), box->text().toStdString(),
                           box->icon() == QMessageBox::Critical, static_cast<int>(box->buttons().size()),
                           box->windowModality() == Qt::ApplicationModal});
    box->button(QMessageBox::Ok)->click();
  });
  state_->timer.start();
}

TErrorBoxAnswerer::~TErrorBoxAnswerer() = default;

const std::vector<TErrorBox>& TErrorBoxAnswerer::Seen() const { return state_->seen; }

}  // namespace TestDriver
