#include "QtWindow.h"

#include "QtColours.h"
#include "QtControls.h"
#include "QtPlatform.h"
#include "QtX11.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QWindow>


QtWindow::QtWindow(TNativeWindowEvents& events, QtDesktopState& desktop)
    : events_(events), desktop_(desktop), workspace_(events) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  // A control's hint shows whichever window is active, as the system's
  // hints do: Qt shows them over the active window only, unless told.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  SetFrame(TWindowFrame::Single);
  TakeDesktopColours();
  QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if ((old && old->window() == this) || (now && now->window() == this)) events_.NativeFocusChanged();
  });
  desktop_.Watch(*this);
}

QtWindow::~QtWindow() { desktop_.Forget(*this); }

void QtWindow::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void QtWindow::SetTaskbarEntry(const std::string& title, const TPixmap& icon) {
  setWindowIconText(QString::fromStdString(title));
  if (icon.Width == 0) return;
  setWindowIcon(QIcon(QPixmap::fromImage(QtBackend::ImageOf(icon))));
}

void QtWindow::SetFrame(TWindowFrame frame) {
  // A caption and a close box only: no minimize or maximize box, and a
  // window that cannot be resized (the frame is described again at every
  // showing: see DescribeFrame). The dialogs are top-level windows of their
  // own to the window manager: one marked as a dialog, or as transient, is
  // kept above every window of the program, and a main window that stays
  // on top must cover the part of a dialog dragged beneath it.
  dialog_ = frame == TWindowFrame::Dialog;
  const Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
  setWindowFlags(flags | (windowFlags() & Qt::WindowStaysOnTopHint));
}

void QtWindow::SetFont(const std::string& name, int pixelHeight) {
  QFont font(QString::fromStdString(name));
  font.setPixelSize(pixelHeight);
  // The classic face is a bitmap font with a single strike here. Drawn at
  // any other size, or on a screen that maps one pixel to more than one, it
  // keeps its small letters and spreads them apart: there a scalable face
  // of nearly the same widths stands in for it, set a little closer, so
  // every caption still fits where the classic face was designed to go.
  // (The strike's size counts the line's leading: 13 for letters of 11.)
  const QFontInfo classic(font);
  const int leading = classic.pixelSize() - pixelHeight;
  if (classic.family() != font.family() || leading < 0 || leading > 2 || devicePixelRatioF() != 1.0) {
    font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Sans Serif")});
    font.setPixelSize(pixelHeight);
    font.setLetterSpacing(QFont::PercentageSpacing, 92);
  }
  QWidget::setFont(font);
}

int QtWindow::TextHeight() const { return QFontMetrics(font()).height(); }

void QtWindow::SetClientSize(int width, int height) { setFixedSize(width, height); }

void QtWindow::CountSizeStepsFromOwnSize() {
  // Where Qt scales the windows by a fraction, it asks the window manager to
  // size them in steps of its rounded scale from a base of about minus one
  // step: at 1.5 only even sizes, and mutter, which keeps to the steps,
  // made each window a pixel wider and taller than drawn. Steps counted
  // from the window's own size allow exactly that size. (The native window
  // may have been made again since the size was set: given at each show.)
  winId();
  if (QWindow* window = windowHandle()) window->setBaseSize(size());
}

void QtWindow::MoveTo(int left, int top) { move(left, top); }

TSize QtWindow::OuterSize() const {
  if (isVisible()) return {frameGeometry().width(), frameGeometry().height()};
  const QMargins frame = QtBackend::KnownFrameMargins();
  return {width() + frame.left() + frame.right(), height() + frame.top() + frame.bottom()};
}

// What the window manager reads at the mapping, given again at every
// showing: it forgets a hidden window's state, and Qt writes its own frame
// description whenever the window's flags change.
void QtWindow::PrepareShowing() {
  // A dialog is no program of its own: the taskbar and the pager list only
  // the main window.
  if (dialog_) QtX11::SkipTaskbarAndPager(winId());
  QtX11::DescribeFrame(winId(), dialog_);
  CountSizeStepsFromOwnSize();
  // The native window says when the windowing system has put it on the
  // screen: it is exposed.
  if (watched_ != windowHandle()) {
    watched_ = windowHandle();
    watched_->installEventFilter(this);
  }
  awaitingScreen_ = true;
}

bool QtWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched != windowHandle()) return QWidget::eventFilter(watched, e);
  if (e->type() == QEvent::Expose && awaitingScreen_ && windowHandle()->isExposed()) {
    awaitingScreen_ = false;
    events_.NativeShownOnScreen();
  }
  // A click activates the window it falls into on every desktop, but under
  // XWayland the desktop says so only after the click has been handled: OK
  // in an inactive dialog would hide a window the program did not yet call
  // active, and would not hand the activation on.
  if (e->type() == QEvent::MouseButtonPress && isVisible() && !isActiveWindow()) events_.NativeActivated();
  return QWidget::eventFilter(watched, e);
}

void QtWindow::ShowNormal() {
  PrepareShowing();
  show();
}

void QtWindow::ShowMaximized() {
  PrepareShowing();
  showMaximized();
}

void QtWindow::ShowMinimizedWithoutActivation() {
  PrepareShowing();
  ShowWithoutActivating(true);
  minimizeRequested_ = true;
  showMinimized();
  ShowWithoutActivating(false);
}

void QtWindow::ShowInactive() {
  ShowWithoutActivating(true);
  const bool keptIconic = isVisible() && showing_ == TWindowShowing::Minimized;
  PrepareShowing();
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  // Qt may not call the window minimized that the window manager keeps so
  // (its reading of the window's state differs between its versions), and
  // then asks nothing of it.
  if (keptIconic) QtX11::Deiconify(windowHandle()->winId());
  ShowWithoutActivating(false);
}

void QtWindow::ShowWithoutActivating(bool on) {
  setAttribute(Qt::WA_ShowWithoutActivating, on);
  // What the X11 plugin reads is the window's own property, which the
  // attribute sets only when the window is made: a window shown again
  // (a dialog back with its main window) went out with a user time of now,
  // and mutter 48 gave it the focus at its mapping.
  if (QWindow* window = windowHandle()) window->setProperty("_q_showWithoutActivating", on);
}

void QtWindow::Hide() {
  hide();
  // A window the program hides is nobody's to minimize or to move, and the
  // window manager forgets it: it says anew where it is at the next showing.
  showing_ = TWindowShowing::Normal;
  workspace_.Forget();
}

bool QtWindow::Visible() const { return isVisible(); }

bool QtWindow::Active() const { return isVisible() && isActiveWindow() && QtX11::FocusIsOn(winId()); }

void QtWindow::BringToFrontAndActivate() {
  // Not for a window the window manager only rolled up or keeps on another
  // workspace, which Qt may call minimized too: shown normally again, it
  // would unroll it (KWin), and its unmapped window cannot take the focus.
  const bool shown =
      isVisible() && showing_ == TWindowShowing::Normal && windowHandle() && windowHandle()->isExposed();
  if (showing_ == TWindowShowing::Minimized) showNormal();
  raise();
  // Not asked of a window on another workspace: the window manager would
  // take the user there.
  if (desktop_.Watching() && windowHandle() && !desktop_.OnCurrentWorkspace(windowHandle()->winId())) return;
  activateWindow();
  // While a window of the program has the focus, the program hands it on
  // itself, at once. A window manager only asked to may still think the old
  // window focused when that one is hidden next, and pass the focus on by
  // its own rules: xfwm4 gives it to the top window of the hidden one's
  // layer, another program's, never to a window that stays on top. Asked of
  // the X server: Qt hears late that the window manager took the focus
  // away (xfwm4 does, leaving "Show desktop"), and the focus given then
  // would be one the window manager knows nothing of.
  if (shown && QtX11::ProgramHasFocus()) QtX11::FocusOwnWindow(winId());
}

void QtWindow::SetStayOnTop(bool on) {
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != on) {
    // Setting the widget's flags would make Qt replace the native window,
    // and the new one lacks some of what was given to the old (the taskbar
    // name). The native window changes its stacking in place instead; the
    // widget is only told, so that the two agree.
    const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowStaysOnTopHint, on);
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle()) {
      window->setFlags(flags);
      QtX11::DescribeFrame(winId(), dialog_);
    }
  }
  // Asked even where the flags agree: the window manager's own menu may
  // have changed the stacking without the program.
  if (isVisible()) QtX11::KeepAbove(winId(), on);
}

void QtWindow::JoinWorkspaceOf(const TNativeWindow& other) {
  const auto* leader = dynamic_cast<const QtWindow*>(&other);
  if (!leader || !leader->windowHandle() || !desktop_.Watching()) return;
  const std::optional<std::uint32_t> target = desktop_.Workspace(leader->windowHandle()->winId());
  if (!target) return;
  winId();
  const WId window = windowHandle()->winId();
  const bool shown = isVisible();
  if (shown && desktop_.Workspace(window) == target) return;
  workspace_.Ask(window, *target, shown, desktop_.CurrentWorkspace());
}

std::unique_ptr<TNativeControl> QtWindow::CreateControl(TControlKind kind, TNativeControl* parent,
                                                          TNativeControlEvents& events) {
  QWidget* parentWidget = parent ? dynamic_cast<QWidget*>(parent) : this;
  return CreateQtControl(kind, parentWidget ? parentWidget : this, events);
}

bool QtWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    if (isVisible()) {
      events_.NativeActivated();
    } else {
      // Under XWayland the activation a click asks for may arrive after the
      // click has hidden the window (Cancel in an inactive dialog). Qt then
      // moves the hidden window's focus on to its next control, and the
      // dialog would come back with a control the user never chose: the
      // control the click focused gets it back, and the program hears of no
      // activation of a window no one sees. (Such activations can come two
      // in a row: the control is the one before the first.)
      if (!focusWhileHidden_) {
        focusWhileHidden_ = focusWidget();
        QMetaObject::invokeMethod(this, [this] {
          if (focusWhileHidden_ && !isVisible()) focusWhileHidden_->setFocus(Qt::OtherFocusReason);
          focusWhileHidden_ = nullptr;
        }, Qt::QueuedConnection);
      }
    }
  }
  // A platform theme may give every widget its palette itself after it has
  // told them of the change, as qt6ct does: the desktop's colours are read
  // again once it is done.
  if ((e->type() == QEvent::ApplicationPaletteChange || e->type() == QEvent::ThemeChange) &&
      QtBackend::DesktopColours() && !coloursPending_) {
    coloursPending_ = true;
    QMetaObject::invokeMethod(this, [this] { TakeDesktopColours(); }, Qt::QueuedConnection);
  }
  if (e->type() == QEvent::Move || e->type() == QEvent::Show) {
    const QRect outer = frameGeometry(), inner = geometry();
    if (outer != inner) {
      QtBackend::RememberFrameMargins(QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                               outer.right() - inner.right(), outer.bottom() - inner.bottom()));
      if (!frameKnown_) {
        frameKnown_ = true;
        const bool handled = QWidget::event(e);
        events_.NativeFrameKnown();
        return handled;
      }
    }
  }
  return QWidget::event(e);
}

// The desktop's colours, read again whenever the desktop changes them while
// the program runs (its platform theme sets a new application palette):
// the window and its controls repaint in them, and nothing else changes.
void QtWindow::TakeDesktopColours() {
  coloursPending_ = false;
  if (!QtBackend::DesktopColours()) return;
  // The controls take the window's colours, whatever was given to them.
  for (QWidget* control : findChildren<QWidget*>()) control->setPalette(QPalette());
  setPalette(QtColours::FromDesktop(QApplication::palette()));
}

void QtWindow::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // Off X11 Qt's word on the window's state is all there is to go by.
  if (e->type() == QEvent::WindowStateChange && !desktop_.Watching())
    ReportShowing(isMinimized() ? TWindowShowing::Minimized : TWindowShowing::Normal);
}

void QtWindow::DesktopChanged() {
  // A window the program hides has no state the desktop gives it.
  if (!isVisible() || !windowHandle()) return;
  const WId window = windowHandle()->winId();
  ReportShowing(desktop_.Showing(window));
  workspace_.Told(window, desktop_.Workspace(window));
}

void QtWindow::ReportShowing(TWindowShowing showing) {
  if (showing == showing_) return;
  // A window manager may call a window hidden before it has first put it on
  // the screen (mutter 48 does until its frame is drawn): no one minimized
  // it, unless the program asked to.
  if (showing == TWindowShowing::Minimized && awaitingScreen_ && !minimizeRequested_) return;
  showing_ = showing;
  if (showing == TWindowShowing::Minimized) minimizeRequested_ = false;
  events_.NativeShowingChanged(showing_);
}

void QtWindow::closeEvent(QCloseEvent* e) {
  e->ignore();
  events_.NativeCloseRequested();
}

void QtWindow::keyPressEvent(QKeyEvent* e) {
  const Qt::KeyboardModifiers m = e->modifiers();
  const TShiftState shift{(m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0,
                          (m & Qt::AltModifier) != 0};
  TNativeKey key;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: key = TNativeKey::Enter; break;
    case Qt::Key_Escape: key = TNativeKey::Escape; break;
    case Qt::Key_Left: key = TNativeKey::Left; break;
    case Qt::Key_Right: key = TNativeKey::Right; break;
    case Qt::Key_Up: key = TNativeKey::Up; break;
    case Qt::Key_Down: key = TNativeKey::Down; break;
    default: QWidget::keyPressEvent(e); return;
  }
  if (!events_.NativeKey(key, shift)) QWidget::keyPressEvent(e);
}

bool QtWindow::focusNextPrevChild(bool next) {
  const Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
  events_.NativeKey(TNativeKey::Tab, {!next, (m & Qt::ControlModifier) != 0, (m & Qt::AltModifier) != 0});
  return true;
}
