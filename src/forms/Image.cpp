/*
 * Resolves a Picture name to an embedded resource and parses it before the native control sees it,
 * so a missing or malformed picture throws and sets nothing.
 */
#include "Image.h"

#include "Pixmap.h"
#include "Resources.h"

TImage::TImage(TForm* Form, TControl* Parent) : TControl(Form, Parent, TControlKind::Image) {}

void TImage::SetProperty(const std::string& name, const TPropertyValue& value,
                         const TLoadContext& context) {
  if (name == "Picture") Native().SetPicture(ReadXpm(Resource(AsString(value, name))));
  else if (name == "Stretch") Native().SetStretch(AsBool(value, name));
  else TControl::SetProperty(name, value, context);
}
