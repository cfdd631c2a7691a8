/*
 * Keeps no checked state of its own: reading and setting both go straight to the native control.
 */
#include "CheckBox.h"

TCheckBox::TCheckBox(TForm* Form, TControl* Parent) : TControl(Form, Parent, TControlKind::CheckBox) {
  TabStop = true;
}

bool TCheckBox::Checked() const { return Native().Checked(); }
void TCheckBox::SetChecked(bool on) { Native().SetChecked(on); }

void TCheckBox::SetProperty(const std::string& name, const TPropertyValue& value,
                            const TLoadContext& context) {
  // A name not matched here falls through to TControl, then to TComponent, which throws.
  if (name == "Caption") Native().SetText(AsString(value, name));
  else if (name == "Checked") SetChecked(AsBool(value, name));
  else TControl::SetProperty(name, value, context);
}
