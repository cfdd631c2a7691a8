#pragma once

#include "Control.h"

// A read-only one-line text box: it can be focused by a click, and its text
// selected and copied, but only the program changes the text. The program
// never asks the user for text, so the layer offers no editing; a
// description that asks for an editable box (ReadOnly = false) is refused.
class TEdit : public TControl {
public:
  TEdit(TForm* Form, TControl* Parent);
  const char* ClassName() const override { return "TEdit"; }

  std::string Text() const;
  // Replaces the shown text only when it differs, so an unchanged text
  // keeps its selection and causes no redraw.
  void SetText(const std::string& text);

  void SetProperty(const std::string& name, const TPropertyValue& value,
                   const TLoadContext& context) override;
};
