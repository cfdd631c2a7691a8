#pragma once

#include "Control.h"
#include "Pixmap.h"

// A flat tool button with a picture. It never takes the focus, so only the
// mouse uses it; the click fires when the button is released over it. The
// glyph holds NumGlyphs faces side by side (the first is the normal one),
// and the colour of its bottom-left pixel is transparent.
class TSpeedButton : public TControl {
public:
  TSpeedButton(TForm* Form, TControl* Parent);
  const char* ClassName() const override { return "TSpeedButton"; }

  TNotifyEvent OnClick;

  void SetProperty(const std::string& name, const TPropertyValue& value,
                   const TLoadContext& context) override;
  // The glyph grows with the button, each of its pixels a square block.
  void ScaleBy(int multiplier, int divisor) override;

protected:
  void Clicked() override;

private:
  void ApplyGlyph();
  void ApplyHint();

  TPixmap glyph_;
  int numGlyphs_ = 1;
  int scaleMultiplier_ = 1;
  int scaleDivisor_ = 1;
  std::string hint_;
  bool showHint_ = false;
};
