/*
 * Checks bevel and border settings against the single value supported and stores none of them;
 * only Caption reaches the native control from here.
 */
#include "Panel.h"

TPanel::TPanel(TForm* Form, TControl* Parent) : TControl(Form, Parent, TControlKind::Panel) {}

// BevelWidth is turned back into text for the comparison, so 1 passes and 2 throws. ParentColor is
// checked for its kind only.
void TPanel::SetProperty(const std::string& name, const TPropertyValue& value,
                         const TLoadContext& context) {
  if (name == "BevelOuter") RequireValue(name, AsString(value, name), "bvLowered");
  else if (name == "BevelInner") RequireValue(name, AsString(value, name), "bvRaised");
  else if (name == "BorderStyle") RequireValue(name, AsString(value, name), "bsNone");
  else if (name == "BevelWidth") RequireValue(name, std::to_string(AsInt(value, name)), "1");
  else if (name == "ParentColor") AsBool(value, name);  // panels always take the form's colour
  else if (name == "Caption") Native().SetText(AsString(value, name));
  else TControl::SetProperty(name, value, context);
}
