#pragma once

#include "Native.h"
#include "QtDesktopState.h"
#include "QtWorkspace.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

// A form's top-level window: a fixed-size Qt window whose keys, activation
// and close requests go to the form, and what the window manager makes of
// it (minimized, hidden for the desktop, on which workspace), as the
// desktop's state says.
class QtWindow final : public QWidget, public TNativeWindow, private QtDesktopState::TWatcher {
public:
  QtWindow(TNativeWindowEvents& events, QtDesktopState& desktop);
  ~QtWindow() override;

  void SetCaption(const std::string& caption) override;
  void SetTaskbarEntry(const std::string& title, const TPixmap& icon) override;
  void SetFrame(TWindowFrame frame) override;
  void SetFont(const std::string& name, int pixelHeight) override;
  int TextHeight() const override;
  void SetClientSize(int width, int height) override;
  void MoveTo(int left, int top) override;
  TSize OuterSize() const override;
  void ShowNormal() override;
  void ShowMaximized() override;
  void ShowMinimizedWithoutActivation() override;
  void ShowInactive() override;
  void Hide() override;
  bool Visible() const override;
  bool Active() const override;
  // Whether the window is one of the program's dialogs rather than its main window.
  bool IsDialog() const { return dialog_; }
  void BringToFrontAndActivate() override;
  void SetStayOnTop(bool on) override;
  void JoinWorkspaceOf(const TNativeWindow& other) override;
  std::unique_ptr<TNativeControl> CreateControl(TControlKind kind, TNativeControl* parent,
                                                TNativeControlEvents& events) override;

protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool focusNextPrevChild(bool next) override;

private:
  void CountSizeStepsFromOwnSize();
  void PrepareShowing();
  void ShowWithoutActivating(bool on);
  void TakeDesktopColours();
  void DesktopChanged() override;
  void ReportShowing(TWindowShowing showing);

  TNativeWindowEvents& events_;
  QtDesktopState& desktop_;

  bool dialog_ = false;
  bool frameKnown_ = false;
  TWindowShowing showing_ = TWindowShowing::Normal;  // as the window manager last told
  bool awaitingScreen_ = false;
  QPointer<QWindow> watched_;  // the native window whose events are watched
  QPointer<QWidget> focusWhileHidden_;  // see event()
  bool minimizeRequested_ = false;  // until the window manager says so
  QtWorkspace workspace_;
  bool coloursPending_ = false;
};
