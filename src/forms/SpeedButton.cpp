#include "SpeedButton.h"

#include "Pixmap.h"
#include "Resources.h"
#include "Scaling.h"

TSpeedButton::TSpeedButton(TForm* Form, TControl* Parent)
    : TControl(Form, Parent, TControlKind::SpeedButton) {}

void TSpeedButton::Clicked() {
  if (OnClick) OnClick(this);
}

// Only the first face is ever shown: the button is never disabled. The
// colour of the bitmap's bottom-left pixel is the one the face shows through.
// The bitmap is read once, when the description names it; the number of
// faces and the scale only cut and stretch it again.
void TSpeedButton::ApplyGlyph() {
  const TPixmap& bitmap = glyph_;
  if (numGlyphs_ < 1 || bitmap.Width == 0 || bitmap.Height == 0) return;
  const std::uint32_t transparent = bitmap.At(0, bitmap.Height - 1);
  // Nearest neighbour: each pixel of the face becomes a solid block.
  const int faceWidth = bitmap.Width / numGlyphs_;
  TPixmap face;
  face.Width = MulDiv(faceWidth, scaleMultiplier_, scaleDivisor_);
  face.Height = MulDiv(bitmap.Height, scaleMultiplier_, scaleDivisor_);
  for (int y = 0; y < face.Height; ++y)
    for (int x = 0; x < face.Width; ++x) {
      const std::uint32_t pixel = bitmap.At(x * faceWidth / face.Width, y * bitmap.Height / face.Height);
      face.Pixels.push_back(pixel == transparent ? TPixmap::Transparent : pixel);
    }
  Native().SetPicture(face);
}

void TSpeedButton::ScaleBy(int multiplier, int divisor) {
  TControl::ScaleBy(multiplier, divisor);
  scaleMultiplier_ = multiplier;
  scaleDivisor_ = divisor;
  ApplyGlyph();
}

void TSpeedButton::ApplyHint() { Native().SetHint(showHint_ ? hint_ : std::string()); }

void TSpeedButton::SetProperty(const std::string& name, const TPropertyValue& value,
                               const TLoadContext& context) {
  if (name == "Glyph") {
    glyph_ = ReadXpm(Resource(AsString(value, name)));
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
