#include "Image.h"

#include "Resources.h"

TImage::TImage(TForm* Form, TControl* Parent) : TControl(Form, Parent, TControlKind::Image) {}

void TImage::SetProperty(const std::string& name, const TPropertyValue& value,
                         const TLoadContext& context) {
  if (name == "Picture") Native().SetPicture(Resource(AsString(value, name)), 1);
  else if (name == "Stretch") Native().SetState(AsBool(value, name));
  else TControl::SetProperty(name, value, context);
}
