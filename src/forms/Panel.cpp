#include "Panel.h"

#include "Exceptions.h"

namespace {

void Require(const std::string& name, const std::string& actual, const char* supported) {
  if (actual != supported)
    throw EFormDescriptionError("property " + name + " supports only " + supported);
}

}  // namespace

TPanel::TPanel(TForm* Form, TControl* Parent) : TControl(Form, Parent, TControlKind::Panel) {}

void TPanel::SetProperty(const std::string& name, const TPropertyValue& value,
                         const TLoadContext& context) {
  if (name == "BevelOuter") Require(name, AsString(value, name), "bvLowered");
  else if (name == "BevelInner") Require(name, AsString(value, name), "bvRaised");
  else if (name == "BorderStyle") Require(name, AsString(value, name), "bsNone");
  else if (name == "BevelWidth") Require(name, std::to_string(AsInt(value, name)), "1");
  else if (name == "ParentColor") AsBool(value, name);  // panels always take the form's colour
  else if (name == "Caption") Native().SetText(AsString(value, name));
  else TControl::SetProperty(name, value, context);
}
