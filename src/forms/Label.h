#pragma once

#include "Control.h"

// A line of text. With AutoSize it sizes itself to its text; with WordWrap
// too it keeps its width, breaks the text at word boundaries and grows
// downwards (a single word wider than that widens it).
class TLabel : public TControl {
public:
  TLabel(TForm* Form, TControl* Parent);
  const char* ClassName() const override { return "TLabel"; }

  void UpdateBounds() override;
  void SetProperty(const std::string& name, const TPropertyValue& value,
                   const TLoadContext& context) override;

private:
  bool autoSize_ = true;
  bool wordWrap_ = false;
};
