#pragma once

#include "Button.h"
#include "Edit.h"
#include "ElapsedTime.h"
#include "Form.h"
#include "SpeedButton.h"
#include "Timer.h"

#include <string>

// The stopwatch window: the time display, Start/Stop, Reset and the options
// button, and the 100 ms timer whose every event counts one tenth.
class TMainForm : public TForm {
public:
  explicit TMainForm(TComponent* Owner);
  const char* ClassName() const override { return "TMainForm"; }

  TEdit* TimeDisplayEdit = nullptr;
  TButton* StartStopButton = nullptr;
  TButton* ResetButton = nullptr;
  TTimer* Timer1 = nullptr;
  TSpeedButton* SpeedButton1 = nullptr;

  void Timer1Timer(TObject* Sender);
  void StartStopButtonClick(TObject* Sender);
  void ResetButtonClick(TObject* Sender);
  void FormActivate(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);

  void UpdateDisplay();
};

extern TMainForm* MainForm;

// The stopwatch state and the texts its display is built in. They start
// zero and empty (static storage) and live until the program ends.
extern TElapsedTime ElapsedTime;
extern std::string DisplayText;
extern std::string NumberText;
