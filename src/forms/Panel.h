#pragma once

#include "Control.h"

// A container drawn with a one-pixel lowered outer bevel and a one-pixel
// raised inner bevel, filled with the form's colour. Those are the only
// bevels this program uses, so the description must ask for exactly them.
class TPanel : public TControl {
public:
  TPanel(TForm* Form, TControl* Parent);
  const char* ClassName() const override { return "TPanel"; }

  void SetProperty(const std::string& name, const TPropertyValue& value,
                   const TLoadContext& context) override;
};
