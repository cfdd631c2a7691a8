#pragma once

#include "Control.h"

// A two-state check box, its box at the left and its caption to the right.
class TCheckBox : public TControl {
public:
  TCheckBox(TForm* Form, TControl* Parent);
  const char* ClassName() const override { return "TCheckBox"; }

  bool Checked() const;
  void SetChecked(bool on);

  void SetProperty(const std::string& name, const TPropertyValue& value,
                   const TLoadContext& context) override;
};
