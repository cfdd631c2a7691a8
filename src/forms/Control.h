#pragma once

#include "Component.h"
#include "Native.h"

#include <memory>

class TForm;

// A visible control inside a form: its place and size within its parent's
// client area, its tab order, and the native control that shows it. The
// values are in pixels; the form scales them once after loading when the
// screen's font differs from the designed one.
class TControl : public TComponent, protected TNativeControlEvents {
public:
  TControl(TForm* Form, TControl* Parent, TControlKind kind);

  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int TabOrder = 0;
  bool TabStop = false;

  TForm* Form() const { return form_; }
  TControl* Parent() const { return parent_; }

  // Pushes Left, Top, Width and Height to the native control.
  virtual void UpdateBounds();
  virtual void ScaleBy(int multiplier, int divisor);

  bool CanFocus() const;
  bool Focused() const;
  void SetFocus();

  // Presses the control as a click would (buttons and check boxes).
  void Click();

  void SetProperty(const std::string& name, const TPropertyValue& value,
                   const TLoadContext& context) override;

  TNativeControl& Native() const { return *native_; }

protected:
  void NativeClicked() override;
  // What a click does; runs guarded, errors go to the application.
  virtual void Clicked() {}

private:
  TForm* form_;
  TControl* parent_;
  std::unique_ptr<TNativeControl> native_;
};
