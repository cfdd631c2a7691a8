#include "Application.h"

#include "ErrorText.h"
#include "Exceptions.h"
#include "Form.h"
#include "Native.h"
#include "Pixmap.h"
#include "Resources.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

TApplication instance;

// The hints' timing: a control's hint shows once the pointer has rested on
// it for half a second, and hides two and a half seconds later.
constexpr int HintPause = 500;
constexpr int HintHidePause = 2500;

}  // namespace

TApplication* const Application = &instance;

TApplication::TApplication() : TComponent(nullptr) {}

void TApplication::StartPlatform() {
  if (started_) return;
  started_ = true;
  NativePlatform().SetHints(true, HintPause, HintHidePause);
}

// Nothing of this program registers an initialisation hook, so there is
// nothing to run; the call starts the platform side like any first use.
void TApplication::Initialize() { StartPlatform(); }

void TApplication::SetTitle(const std::string& title) {
  title_ = title;
  UpdateTaskbarEntry();
}

void TApplication::UpdateTaskbarEntry() {
  if (!mainForm_) return;
  const TPixmap icon = HasResource("MainIcon.xpm") ? ReadXpm(Resource("MainIcon.xpm")) : TPixmap();
  mainForm_->NativeWindow().SetTaskbarEntry(title_, icon);
}

void TApplication::Adopt(TForm* form) {
  Own(std::unique_ptr<TComponent>(form));
  forms_.push_back(form);
  if (!mainForm_) {
    mainForm_ = form;
    UpdateTaskbarEntry();
  }
}

void TApplication::Run() {
  StartPlatform();
  NativePlatform().OnEndSession([this] { Terminate(); }, [this] { Finish(); });
  if (mainForm_ && !terminated_) {
    ShowMainForm(NativePlatform().StartupShowCommand());
    NativePlatform().RunLoop();
  }
  Finish();
}

void TApplication::ShowMainForm(TShowCommand showCommand) {
  TNativeWindow& window = mainForm_->NativeWindow();
  switch (showCommand) {
    case TShowCommand::Maximized:
      window.ShowMaximized();
      mainForm_->Show();
      break;
    case TShowCommand::MinimizedWithoutActivation:
      window.ShowMinimizedWithoutActivation();
      break;
    case TShowCommand::Normal:
      mainForm_->Show();
      break;
  }
}

void TApplication::Terminate() {
  terminated_ = true;
  NativePlatform().Quit();
}

void TApplication::HandleException(std::exception_ptr error) noexcept {
  try {
    try {
      std::rethrow_exception(error);
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
      ShowException(e);
    } catch (...) {
      ShowException(Exception("Unknown error"));
    }
  } catch (...) {
    // Showing the error failed too (no memory for the box): nothing is left
    // to report it with, and the loop must go on.
  }
}

void TApplication::ShowException(const std::exception& error) {
  NativePlatform().ShowErrorBox(title_, WithPeriod(MessageOf(error)));
}

void TApplication::FormActivated(TForm* form) {
  if (form == activeForm_) return;
  activeForm_ = form;
  recent_.erase(std::remove(recent_.begin(), recent_.end(), form), recent_.end());
  recent_.insert(recent_.begin(), form);
  form->Activate();
}

void TApplication::FormHiding(TForm* form) {
  if (form != activeForm_) return;
  TForm* successor = nullptr;
  for (TForm* candidate : recent_) {
    if (candidate == form || !candidate->Visible()) continue;
    if (candidate->FormStyle() != fsStayOnTop) {
      successor = candidate;
      break;
    }
    if (!successor) successor = candidate;
  }
  if (successor) successor->NativeWindow().BringToFrontAndActivate();
  else activeForm_ = nullptr;
}

void TApplication::FormShowingChanged(TForm* form, TWindowShowing showing) {
  if (form != mainForm_) {
    // The program is minimized and comes back as a whole, with its main
    // window, as from its taskbar entry. A dialog has no entry to come back
    // by, and asks for no minimizing: where a window manager minimizes one
    // alone anyway (openbox offers it on every window, and minimizes the
    // others when "Show desktop" is left for one window), it is shown
    // again, and the window that was active stays so (openbox activates
    // every window it shows again).
    if (showing == TWindowShowing::Minimized && mainShowing_ == TWindowShowing::Normal && form->Visible()) {
      if (comingBack_.empty()) takesActivationBack_ = activeForm_ != form ? activeForm_ : mainForm_;
      if (std::find(comingBack_.begin(), comingBack_.end(), form) == comingBack_.end()) comingBack_.push_back(form);
      ShowAgain(form);
    }
    return;
  }
  if (showing == mainShowing_) return;
  const TWindowShowing before = std::exchange(mainShowing_, showing);
  if (showing != TWindowShowing::Normal) {
    // The dialogs go with the main window, minimized or hidden while the
    // desktop is shown (a desktop may leave a window without a taskbar
    // entry on the screen then, as xfwm4 does).
    if (before == TWindowShowing::Normal) HideWithMainForm();
    return;
  }
  // The main window, which the taskbar or the desktop brought back, keeps
  // the activation once the dialogs are on the screen again, whatever the
  // window manager makes of them: some give every window they show the
  // activation.
  comingBack_ = std::exchange(hiddenWithMainForm_, {});
  takesActivationBack_ = mainForm_;
  if (comingBack_.empty()) {
    ActivateAfterRestoring();
    return;
  }
  // A copy: a backend may say at once that a window is on the screen.
  for (TForm* dialog : std::vector<TForm*>(comingBack_)) ShowAgain(dialog);
}

void TApplication::HideWithMainForm() {
  comingBack_.clear();
  for (TForm* dialog : forms_) {
    if (dialog == mainForm_ || !dialog->Visible()) continue;
    hiddenWithMainForm_.push_back(dialog);
    dialog->NativeWindow().Hide();
  }
}

void TApplication::ShowAgain(TForm* dialog) {
  FormShowing(dialog);
  dialog->NativeWindow().ShowInactive();
}

void TApplication::FormShowing(TForm* form) {
  // A dialog opens where the main window is, on all workspaces too where it
  // is on all of them.
  if (mainForm_ && form != mainForm_) form->NativeWindow().JoinWorkspaceOf(mainForm_->NativeWindow());
}

void TApplication::FormWorkspaceChanged(TForm* form) {
  // The program moves as one: sent to another workspace, or to all of
  // them, by any of its windows, its other open windows go along.
  for (TForm* other : forms_)
    if (other != form && other->Visible()) other->NativeWindow().JoinWorkspaceOf(form->NativeWindow());
}

void TApplication::FormShownOnScreen(TForm* form) {
  const auto back = std::find(comingBack_.begin(), comingBack_.end(), form);
  if (back == comingBack_.end()) return;
  comingBack_.erase(back);
  if (comingBack_.empty()) ActivateAfterRestoring();
}

void TApplication::ActivateAfterRestoring() {
  // Not asked again of a window the desktop has made active itself: xfwm4,
  // asked for the window it has just activated from the taskbar while it
  // shows the desktop, ends up calling no window active while it keeps that
  // one focused, and no click activates it any more.
  TForm* form = std::exchange(takesActivationBack_, nullptr);
  if (form && form->Visible() && !form->NativeWindow().Active()) form->NativeWindow().BringToFrontAndActivate();
}

void TApplication::Finish() {
  for (TForm* form : forms_)
    if (form->Visible()) form->NativeWindow().Hide();
  if (started_) NativePlatform().SetHints(false, HintPause, HintHidePause);
  DestroyComponents();
  forms_.clear();
  recent_.clear();
  mainForm_ = nullptr;
  activeForm_ = nullptr;
  started_ = false;
  terminated_ = false;
  mainShowing_ = TWindowShowing::Normal;
  hiddenWithMainForm_.clear();
  comingBack_.clear();
  takesActivationBack_ = nullptr;
}

namespace {

void ShowApplicationError(const std::exception& error, void (*entryBlock)()) noexcept {
  try {
    NativePlatform().ShowErrorBox("Application Error",
                                  ApplicationErrorText(error, NativePlatform().ProgramFileName(),
                                                       reinterpret_cast<const void*>(entryBlock)));
  } catch (...) {
    // No box could be shown; the exit code still tells.
  }
}

int RunEntryBlock(void (*entryBlock)()) {
  try {
    entryBlock();
    return 0;
  } catch (const std::exception& error) {
    ShowApplicationError(error, entryBlock);
  } catch (...) {
    ShowApplicationError(Exception("Unknown error"), entryBlock);
  }
  Application->Finish();
  return 1;
}

}  // namespace

int RunProgram(void (*entryBlock)()) {
  const int exitCode = RunEntryBlock(entryBlock);
  NativePlatform().Shutdown();
  return exitCode;
}
