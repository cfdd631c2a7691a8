/*
 * Ties the Configure dialog to its description by name and passes its one setting on: the check
 * box is read when OK is clicked, so MainForm must exist by then.
 */
#include "ConfigBoxUnit.h"

#include "AboutBoxUnit.h"
#include "MainUnit.h"
#include "FormBindings.h"

TConfigDialog* ConfigDialog = nullptr;

TConfigDialog::TConfigDialog(TComponent* Owner) : TForm(Owner) {
  LoadDescription("ConfigDialog",
                  {.Fields = {Field("OKButton", OKButton), Field("CancelButton", CancelButton),
                              Field("AlwaysOnTopCheck", AlwaysOnTopCheck), Field("AboutButton", AboutButton)},
                   .Handlers = {Handler("OKButtonClick", this, &TConfigDialog::OKButtonClick),
                                Handler("CancelButtonClick", this, &TConfigDialog::CancelButtonClick),
                                Handler("AboutButtonClick", this, &TConfigDialog::AboutButtonClick)}});
}

void TConfigDialog::OKButtonClick(TObject*) {
  const bool onTop = AlwaysOnTopCheck->Checked();
  // An unchecked box sets fsNormal, so OK also undoes an earlier stay-on-top.
  MainForm->SetFormStyle(onTop ? fsStayOnTop : fsNormal);
  ConfigDialog->Hide();
}

void TConfigDialog::CancelButtonClick(TObject*) { ConfigDialog->Hide(); }

// The dialog stays open behind this; AboutBox must already have been created.
void TConfigDialog::AboutButtonClick(TObject*) { AboutBox->Show(); }
