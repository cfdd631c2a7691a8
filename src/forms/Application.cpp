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

void TApplication::FormMinimizedChanged(TForm* form, bool minimized) {
  if (form != mainForm_) {
    // A dialog has no taskbar entry to come back by: where the windowing
    // system minimizes one on its own, the program goes as a whole.
    if (minimized && mainForm_ && !minimized_) mainForm_->NativeWindow().Minimize();
    return;
  }
  if (minimized == minimized_) return;
  minimized_ = minimized;
  if (minimized) {
    comingBack_.clear();
    for (TForm* dialog : forms_) {
      if (dialog == mainForm_ || !dialog->Visible()) continue;
      hiddenByMinimizing_.push_back(dialog);
      dialog->NativeWindow().Hide();
    }
    return;
  }
  // The main window, which the taskbar brought back, keeps the activation
  // once the dialogs are on the screen again, whatever the window manager
  // makes of them: some give every window they show the activation.
  comingBack_ = std::exchange(hiddenByMinimizing_, {});
  if (comingBack_.empty()) {
    ActivateAfterRestoring();
    return;
  }
  // A copy: a backend may say at once that a window is on the screen.
  for (TForm* dialog : std::vector<TForm*>(comingBack_)) dialog->NativeWindow().ShowInactive();
}

void TApplication::FormShownOnScreen(TForm* form) {
  const auto back = std::find(comingBack_.begin(), comingBack_.end(), form);
  if (back == comingBack_.end()) return;
  comingBack_.erase(back);
  if (comingBack_.empty()) ActivateAfterRestoring();
}

void TApplication::ActivateAfterRestoring() {
  if (mainForm_ && mainForm_->Visible()) mainForm_->NativeWindow().BringToFrontAndActivate();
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
  minimized_ = false;
  hiddenByMinimizing_.clear();
  comingBack_.clear();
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
