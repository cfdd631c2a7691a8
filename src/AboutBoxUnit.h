#pragma once

#include "Button.h"
#include "Form.h"
#include "Image.h"
#include "Label.h"
#include "Panel.h"

// The About box: the product name and version, the maker, the date, the
// web address and the clock picture. Nothing in it reacts but OK.
class TAboutBox : public TForm {
public:
  explicit TAboutBox(TComponent* Owner);
  const char* ClassName() const override { return "TAboutBox"; }

  TPanel* Panel1 = nullptr;
  TImage* ProgramIcon = nullptr;
  TLabel* ProductName = nullptr;
  TLabel* Version = nullptr;
  TButton* OKButton = nullptr;
  TLabel* Comments = nullptr;
  TLabel* Copyright = nullptr;

  void OKButtonClick(TObject* Sender);
};

extern TAboutBox* AboutBox;
