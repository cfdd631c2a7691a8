/*
 * Ties the About box's component pointers and OK handler to the names in its description; OK hides
 * the window without destroying it, so the Configure dialog can show the same AboutBox again.
 */
#include "AboutBoxUnit.h"

#include "FormBindings.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(TComponent* Owner) : TForm(Owner) {
  LoadDescription("AboutBox", {.Fields = {Field("Panel1", Panel1), Field("ProgramIcon", ProgramIcon),
                                          Field("ProductName", ProductName), Field("Version", Version),
                                          Field("OKButton", OKButton), Field("Comments", Comments),
                                          Field("Copyright", Copyright)},
                               .Handlers = {Handler("OKButtonClick", this, &TAboutBox::OKButtonClick)}});
}

void TAboutBox::OKButtonClick(TObject*) { AboutBox->Hide(); }
