#pragma once

#include "Button.h"
#include "CheckBox.h"
#include "Form.h"

// The Configure dialog: the AlwaysOnTop setting, applied to the main window
// by OK, and the way to the About box. Modeless; the stopwatch keeps running.
class TConfigDialog : public TForm {
public:
  explicit TConfigDialog(TComponent* Owner);
  const char* ClassName() const override { return "TConfigDialog"; }

  TButton* OKButton = nullptr;
  TButton* CancelButton = nullptr;
  TCheckBox* AlwaysOnTopCheck = nullptr;
  TButton* AboutButton = nullptr;

  void OKButtonClick(TObject* Sender);
  void CancelButtonClick(TObject* Sender);
  void AboutButtonClick(TObject* Sender);
};

extern TConfigDialog* ConfigDialog;
