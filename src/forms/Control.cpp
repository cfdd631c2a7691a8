/*
 * Ties a control's stored bounds to the native control it creates and owns. SetProperty and
 * ScaleBy change only the fields for place and size; UpdateBounds must follow before the native
 * control takes them on. Clicks return through NativeClicked, which runs the virtual Clicked under
 * the application's guard.
 */
#include "Control.h"

#include "Application.h"
#include "Form.h"
#include "Scaling.h"

// Form must not be null, since its native window creates the control; a null Parent is passed on
// as null.
TControl::TControl(TForm* Form, TControl* Parent, TControlKind kind)
    : TComponent(Form), form_(Form), parent_(Parent),
      native_(Form->NativeWindow().CreateControl(kind, Parent ? &Parent->Native() : nullptr, *this)) {}

void TControl::UpdateBounds() { native_->SetBounds(Left, Top, Width, Height); }

// Works from the current values, so a second call compounds the first: 16 over 13 turns a Width of
// 75 into 92.
void TControl::ScaleBy(int multiplier, int divisor) {
  Left = MulDiv(Left, multiplier, divisor);
  Top = MulDiv(Top, multiplier, divisor);
  Width = MulDiv(Width, multiplier, divisor);
  Height = MulDiv(Height, multiplier, divisor);
}

bool TControl::CanFocus() const { return native_->CanFocus(); }
bool TControl::Focused() const { return native_->HasFocus(); }
void TControl::SetFocus() { native_->SetFocus(); }

void TControl::Click() { native_->Click(); }

void TControl::NativeClicked() {
  Application->Guard([this] { Clicked(); });
}

void TControl::SetProperty(const std::string& name, const TPropertyValue& value,
                           const TLoadContext& context) {
  if (name == "Left") Left = AsInt(value, name);
  else if (name == "Top") Top = AsInt(value, name);
  else if (name == "Width") Width = AsInt(value, name);
  else if (name == "Height") Height = AsInt(value, name);
  else if (name == "TabOrder") TabOrder = AsInt(value, name);
  else if (name == "TabStop") TabStop = AsBool(value, name);
  else if (name == "AccessibleName") Native().SetAccessibleName(AsString(value, name));
  else TComponent::SetProperty(name, value, context);
}
