#pragma once

#include "Control.h"

// A one-line text box. Read-only boxes can still be focused by a click, and
// their text selected and copied.
class TEdit : public TControl {
public:
  TEdit(TForm* Form, TControl* Parent);
  const char* ClassName() const override { return "TEdit"; }

  std::string Text() const;
  // Replaces the shown text only when it differs, so an unchanged text
  // keeps its selection and causes no redraw.
  void SetText(const std::string& text);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool on);

  void SetProperty(const std::string& name, const TPropertyValue& value,
                   const TLoadContext& context) override;

private:
  bool readOnly_ = false;
};
