/*
 * Passes text to and from the native edit control, which holds the only copy.
 */
#include "Edit.h"

#include "Exceptions.h"

TEdit::TEdit(TForm* Form, TControl* Parent) : TControl(Form, Parent, TControlKind::Edit) {
  TabStop = true;
}

std::string TEdit::Text() const { return Native().Text(); }

void TEdit::SetText(const std::string& text) {
  if (Native().Text() != text) Native().SetText(text);
}

void TEdit::SetProperty(const std::string& name, const TPropertyValue& value,
                        const TLoadContext& context) {
  // ReadOnly = true is accepted without any action, so a description may state it; false throws
  // rather than being silently ignored.
  if (name == "ReadOnly" && !AsBool(value, name))
    throw EFormDescriptionError("property ReadOnly supports only true");
  else if (name == "ReadOnly") return;
  else if (name == "Text") SetText(AsString(value, name));
  else TControl::SetProperty(name, value, context);
}
