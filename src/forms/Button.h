#pragma once

#include "Control.h"

// A push button. Space or Enter presses it while it has the focus; a Default
// button is what Enter presses when the focus is on no button, and a Cancel
// button is what Escape presses. The form decides which button Enter would
// press and has it drawn with the heavy default frame.
class TButton : public TControl {
public:
  TButton(TForm* Form, TControl* Parent);
  const char* ClassName() const override { return "TButton"; }

  bool Default = false;
  bool Cancel = false;
  TNotifyEvent OnClick;

  void SetProperty(const std::string& name, const TPropertyValue& value,
                   const TLoadContext& context) override;

protected:
  void Clicked() override;
};
