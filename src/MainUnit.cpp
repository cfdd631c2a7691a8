/*
 * Turns timer events into displayed time. Each event adds a tenth to ElapsedTime, then
 * UpdateDisplay formats that state into DisplayText and hands it to the edit. The buttons act on
 * the same timer and state, so a new way of changing ElapsedTime must call UpdateDisplay too.
 */
#include "MainUnit.h"

#include "ConfigBoxUnit.h"
#include "FormBindings.h"
#include "TimeText.h"

TMainForm* MainForm = nullptr;

TElapsedTime ElapsedTime;
std::string DisplayText;
std::string NumberText;

TMainForm::TMainForm(TComponent* Owner) : TForm(Owner) {
  LoadDescription("MainForm",
                  {.Fields = {Field("TimeDisplayEdit", TimeDisplayEdit), Field("StartStopButton", StartStopButton),
                              Field("ResetButton", ResetButton), Field("Timer1", Timer1),
                              Field("SpeedButton1", SpeedButton1)},
                   .Handlers = {Handler("Timer1Timer", this, &TMainForm::Timer1Timer),
                                Handler("StartStopButtonClick", this, &TMainForm::StartStopButtonClick),
                                Handler("ResetButtonClick", this, &TMainForm::ResetButtonClick),
                                Handler("FormActivate", this, &TMainForm::FormActivate),
                                Handler("SpeedButton1Click", this, &TMainForm::SpeedButton1Click)}});
}

void TMainForm::Timer1Timer(TObject*) {
  ElapsedTime.Tick();
  UpdateDisplay();
}

// ElapsedTime is left alone, so the next start counts on from the stopped time.
void TMainForm::StartStopButtonClick(TObject*) { Timer1->SetEnabled(!Timer1->Enabled()); }

void TMainForm::ResetButtonClick(TObject*) {
  Timer1->SetEnabled(false);
  ElapsedTime.Reset();
  UpdateDisplay();
}

// Shows 00:00:00:00.0 before any tick has run.
void TMainForm::FormActivate(TObject*) { UpdateDisplay(); }

void TMainForm::SpeedButton1Click(TObject*) { ConfigDialog->Show(); }

void TMainForm::UpdateDisplay() {
  MainForm->TimeDisplayEdit->SetText(FormatElapsedTime(ElapsedTime, DisplayText, NumberText));
}
