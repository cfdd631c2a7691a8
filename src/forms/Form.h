#pragma once

#include "Component.h"
#include "Native.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TButton;
class TControl;

enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poScreenCenter };

// What a form class publishes to its description: its control fields and its
// handlers, each under the name the description uses (see FormBindings.h).
struct TFormBindings {
  std::map<std::string, std::function<bool(TComponent*)>> Fields;  // false on a class mismatch
  std::map<std::string, TNotifyEvent> Handlers;
};

// A top-level window built from a form description.
//
// Show makes a hidden form visible, raises and activates it; on a visible
// form it only raises and activates. Hide hands the activation on to
// another window of the program. Closing the main form ends the program;
// closing any other form hides it. The form runs the dialog keys (Tab,
// arrows, Enter, Escape) by the rules in NativeKey, and raises OnActivate
// when it becomes the program's active window (not when the user merely
// returns from another program).
class TForm : public TComponent, protected TNativeWindowEvents {
public:
  explicit TForm(TComponent* Owner);
  ~TForm() override;

  void Show();
  void Hide();
  bool Visible() const;

  TFormStyle FormStyle() const { return formStyle_; }
  // Setting the style the form already has only restacks the window where
  // the desktop changed that on its own: it neither makes the window again
  // nor activates it.
  void SetFormStyle(TFormStyle style);
  std::string Caption() const { return caption_; }

  // Outer position on the screen and client size, in pixels.
  int Left = 0;
  int Top = 0;
  int ClientWidth = 0;
  int ClientHeight = 0;

  TNotifyEvent OnActivate;

  // The form's controls in creation order, nested ones included.
  const std::vector<TControl*>& Controls() const { return controls_; }
  TControl* ActiveControl() const;
  // The button Enter would press now: the focused push button, otherwise
  // the Default button.
  TControl* ButtonForEnter() const;

  TNativeWindow& NativeWindow() const { return *native_; }

  void SetProperty(const std::string& name, const TPropertyValue& value,
                   const TLoadContext& context) override;

  // The rules of the dialog keys; the native window calls these.
  bool NativeKey(TNativeKey key, TShiftState shift) override;

protected:
  // Builds the form from its description, resources/<Name>.toml, binding
  // the fields and handlers the class publishes. Derived classes call it
  // from their constructor, once their fields exist.
  void LoadDescription(const std::string& formName, const TFormBindings& bindings);

  void NativeActivated() override;
  void NativeCloseRequested() override;
  void NativeFocusChanged() override;
  void NativeFocusWanted() override;
  void NativeFrameKnown() override;
  void NativeShowingChanged(TWindowShowing showing) override;
  void NativeWorkspaceChanged() override;
  void NativeShownOnScreen() override;

private:
  friend class TApplication;
  friend class TFormBuilder;

  bool DialogKey(TNativeKey key, TShiftState shift);
  void ApplyFont();
  void ScaleToScreen();
  // Moves the window just enough to lie inside the work area; where it
  // already does, moved to its place anyway only if evenWhereItFits.
  void PlaceInWorkArea(bool evenWhereItFits);
  void SelectNext(bool forward);
  std::vector<TControl*> TabStops() const;
  void UpdateDefaultFrames();
  void Activate();  // raises OnActivate, guarded

  std::unique_ptr<TNativeWindow> native_;
  std::vector<TControl*> controls_;
  std::string caption_;
  TFormStyle formStyle_ = fsNormal;
  TPosition position_ = poDesigned;
  std::string fontName_ = "MS Sans Serif";
  int fontHeight_ = -11;
  int designedPixelsPerInch_ = 96;
  int designedTextHeight_ = 13;
  bool shownBefore_ = false;
  bool frameKnown_ = false;
};
