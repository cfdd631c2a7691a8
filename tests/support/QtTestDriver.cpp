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
#include <QClipboard>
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
    case TTestKey::Home: return Qt::Key_Home;
    case TTestKey::End: return Qt::Key_End;
    case TTestKey::C: return Qt::Key_C;
  }
  throw std::logic_error("unknown key");
}

QWidget* WidgetOf(TControl& control) { return dynamic_cast<QWidget*>(&control.Native()); }

// A press in a window that is not active activates it first: the window
// manager's part of a click, which the offscreen platform has no one for.
QWidget* ClickableWidget(TControl& control) {
  QWidget* widget = WidgetOf(control);
  QWidget* window = widget->window();
  if (!window->isActiveWindow()) {
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) throw std::runtime_error("the clicked window did not become active");
  }
  return widget;
}

// The key goes where the keyboard focus is.
QWidget* KeyTarget(TForm& form) {
  QWidget* window = WindowOf(form);
  return window->focusWidget() ? window->focusWidget() : window;
}

}  // namespace

void Click(TControl& control) {
  QWidget* widget = ClickableWidget(control);
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void MouseDown(TControl& control) {
  QWidget* widget = ClickableWidget(control);
  QTest::mousePress(widget, Qt::LeftButton, {}, widget->rect().center());
}

void MouseUp(TControl& control) {
  QWidget* widget = WidgetOf(control);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->rect().center());
}

void PressKey(TForm& form, TTestKey key, TShiftState shift) {
  Qt::KeyboardModifiers modifiers;
  if (shift.Shift) modifiers |= Qt::ShiftModifier;
  if (shift.Ctrl) modifiers |= Qt::ControlModifier;
  if (shift.Alt) modifiers |= Qt::AltModifier;
  // Shift+Tab arrives from the keyboard as Backtab.
  const Qt::Key qtKey = key == TTestKey::Tab && shift.Shift ? Qt::Key_Backtab : QtKey(key);
  QTest::keyClick(KeyTarget(form), qtKey, modifiers);
}

void KeyDown(TForm& form, TTestKey key) { QTest::keyPress(KeyTarget(form), QtKey(key)); }

void KeyUp(TForm& form, TTestKey key) { QTest::keyRelease(KeyTarget(form), QtKey(key)); }

std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

void SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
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
