#include "Edit.h"

TEdit::TEdit(TForm* Form, TControl* Parent) : TControl(Form, Parent, TControlKind::Edit) {
  TabStop = true;
}

std::string TEdit::Text() const { return Native().Text(); }

void TEdit::SetText(const std::string& text) {
  if (Native().Text() != text) Native().SetText(text);
}

void TEdit::SetReadOnly(bool on) {
  readOnly_ = on;
  Native().SetState(on);
}

void TEdit::SetProperty(const std::string& name, const TPropertyValue& value,
                        const TLoadContext& context) {
  if (name == "ReadOnly") SetReadOnly(AsBool(value, name));
  else if (name == "Text") SetText(AsString(value, name));
  else TControl::SetProperty(name, value, context);
}
