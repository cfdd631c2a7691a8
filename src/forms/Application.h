#pragma once

#include "Component.h"
#include "Native.h"

#include <exception>
#include <new>
#include <string>
#include <vector>

class TForm;

// The program's application object: it creates and owns the forms, runs the
// event loop and reports the errors that leave event handlers.
//
// The first form created is the main form: Run shows it, and closing it
// ends the loop. When the loop ends, the exit procedure hides every form,
// switches hints off and frees the forms, the last created first.
//
// It also keeps the program's activation: which form is the program's
// active one (OnActivate fires only when that changes), and which form takes
// over when the active one hides (one that is not top-most, if there is one).
// And it keeps the program one thing on the desktop: minimized as a whole,
// or hidden while the desktop is shown, the open dialogs going with the
// main form and coming back with it, the main form active, and never a
// dialog minimized alone; on one workspace, or on all, whichever of its
// windows was sent there.
class TApplication : public TComponent {
public:
  TApplication();
  const char* ClassName() const override { return "TApplication"; }

  void Initialize();
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title);

  // Creates a form of class T owned by the application. Reference is set
  // before the form's constructor runs; when construction fails it is reset,
  // the memory freed and the error passed on.
  template <typename T>
  void CreateForm(T*& Reference);

  // Shows the main form by the start-up show command, runs the loop until
  // Terminate, then runs the exit procedure.
  void Run();
  void Terminate();

  // Shows the main form as the show command says: 3 maximized, 7 minimized
  // without activation, anything else normally.
  void ShowMainForm(TShowCommand showCommand);

  // Runs an event handler: whatever error leaves it goes to HandleException
  // and never further.
  template <typename F>
  void Guard(F&& handler) noexcept;
  // EAbort is dropped silently; any other error goes to ShowException.
  void HandleException(std::exception_ptr error) noexcept;
  // A stop-icon box captioned with the title: the message, with a period
  // added when its last character sorts after ".".
  void ShowException(const std::exception& error);

  TForm* MainForm() const { return mainForm_; }
  TForm* ActiveForm() const { return activeForm_; }
  const std::vector<TForm*>& Forms() const { return forms_; }

  // Bookkeeping called by the forms.
  void FormActivated(TForm* form);
  void FormHiding(TForm* form);
  void FormShowingChanged(TForm* form, TWindowShowing showing);
  void FormShownOnScreen(TForm* form);
  // A hidden form is about to be shown.
  void FormShowing(TForm* form);
  void FormWorkspaceChanged(TForm* form);

  // The exit procedure: hide all, hints off, free the forms last-created
  // first. Run calls it; tests call it to start afresh.
  void Finish();

private:
  void StartPlatform();
  void Adopt(TForm* form);
  void ActivateAfterRestoring();
  void HideWithMainForm();
  void ShowAgain(TForm* dialog);
  void UpdateTaskbarEntry();

  std::string title_;
  TForm* mainForm_ = nullptr;
  TForm* activeForm_ = nullptr;
  std::vector<TForm*> forms_;     // creation order
  std::vector<TForm*> recent_;    // most recently active first
  bool started_ = false;
  bool terminated_ = false;
  TWindowShowing mainShowing_ = TWindowShowing::Normal;
  std::vector<TForm*> hiddenWithMainForm_;
  std::vector<TForm*> comingBack_;  // shown again, not yet on the screen
  TForm* takesActivationBack_ = nullptr;  // once they are
};

extern TApplication* const Application;

// The run time around a program's entry block: runs it and returns the exit
// code, 0 after a normal end. An error that leaves the block (start-up
// failed before the loop ran) is shown in a box titled "Application Error"
// naming the error's kind, the program's file and the message; the exit
// code is then 1.
int RunProgram(void (*entryBlock)());

template <typename T>
void TApplication::CreateForm(T*& Reference) {
  StartPlatform();
  void* memory = ::operator new(sizeof(T));
  Reference = static_cast<T*>(memory);
  try {
    new (memory) T(this);
  } catch (...) {
    Reference = nullptr;
    ::operator delete(memory);
    throw;
  }
  Adopt(Reference);
}

template <typename F>
void TApplication::Guard(F&& handler) noexcept {
  try {
    handler();
  } catch (...) {
    HandleException(std::current_exception());
  }
}
