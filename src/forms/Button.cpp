/*
 * Connects a push button to its native control, passing clicks to OnClick and applying the
 * settings of a form description.
 */
#include "Button.h"

TButton::TButton(TForm* Form, TControl* Parent) : TControl(Form, Parent, TControlKind::Button) {
  TabStop = true;
}

void TButton::Clicked() {
  if (OnClick) OnClick(this);
}

void TButton::SetProperty(const std::string& name, const TPropertyValue& value,
                          const TLoadContext& context) {
  // Default and Cancel are only stored; the form reads them when Enter or Escape arrives.
  if (name == "Caption") Native().SetText(AsString(value, name));
  else if (name == "Default") Default = AsBool(value, name);
  else if (name == "Cancel") Cancel = AsBool(value, name);
  else if (name == "OnClick") OnClick = context.Handler(AsString(value, name));
  else TControl::SetProperty(name, value, context);
}
