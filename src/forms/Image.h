#pragma once

#include "Control.h"

// A picture from the program's resources, drawn at its own size or, with
// Stretch, scaled pixel for pixel to the control's size.
class TImage : public TControl {
public:
  TImage(TForm* Form, TControl* Parent);
  const char* ClassName() const override { return "TImage"; }

  void SetProperty(const std::string& name, const TPropertyValue& value,
                   const TLoadContext& context) override;
};
