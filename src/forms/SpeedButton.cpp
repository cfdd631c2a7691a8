#include "SpeedButton.h"

#include "Resources.h"

TSpeedButton::TSpeedButton(TForm* Form, TControl* Parent)
    : TControl(Form, Parent, TControlKind::SpeedButton) {}

void TSpeedButton::Clicked() {
  if (OnClick) OnClick(this);
}

void TSpeedButton::ApplyGlyph() {
  if (!glyph_.empty()) Native().SetPicture(Resource(glyph_), numGlyphs_);
}

void TSpeedButton::ApplyHint() { Native().SetHint(showHint_ ? hint_ : std::string()); }

void TSpeedButton::SetProperty(const std::string& name, const TPropertyValue& value,
                               const TLoadContext& context) {
  if (name == "Glyph") {
    glyph_ = AsString(value, name);
    ApplyGlyph();
  } else if (name == "NumGlyphs") {
    numGlyphs_ = AsInt(value, name);
    ApplyGlyph();
  } else if (name == "Hint") {
    hint_ = AsString(value, name);
    ApplyHint();
  } else if (name == "ShowHint") {
    showHint_ = AsBool(value, name);
    ApplyHint();
  } else if (name == "ParentShowHint") {
    AsBool(value, name);  // the button's own ShowHint decides
  } else if (name == "OnClick") {
    OnClick = context.Handler(AsString(value, name));
  } else {
    TControl::SetProperty(name, value, context);
  }
}
