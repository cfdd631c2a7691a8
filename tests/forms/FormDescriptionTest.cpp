// The description loader on the backend under test: a small probe form
// whose description each case chooses from the fixtures, one fault apiece.
// The loader is shared; what it builds is each backend's own.

#include "BehaviourTestSupport.h"

#include "Exceptions.h"
#include "FormBindings.h"

#include <ostream>
#include <string>

namespace {

std::string probeName = "Probe";

class TProbeForm : public TForm {
public:
  explicit TProbeForm(TComponent* Owner) : TForm(Owner) {
    LoadDescription(probeName, {.Fields = {Field("Button1", Button1)},
                                .Handlers = {Handler("Button1Click", this, &TProbeForm::Button1Click)}});
  }
  const char* ClassName() const override { return "TProbeForm"; }
  TButton* Button1 = nullptr;
  int Clicks = 0;
  void Button1Click(TObject*) { ++Clicks; }
};

// A form with one edit box, which the layer offers read-only only.
class TProbeBoxForm : public TForm {
public:
  explicit TProbeBoxForm(TComponent* Owner) : TForm(Owner) {
    LoadDescription(probeName, {.Fields = {Field("Edit1", Edit1)}, .Handlers = {}});
  }
  const char* ClassName() const override { return "TProbeBoxForm"; }
  TEdit* Edit1 = nullptr;
};

// No program window is made: each case makes its own form.
class FormDescriptionBehaviour : public InProcessProgram {
protected:
  void SetUp() override { Application->Initialize(); }
};

TEST_F(FormDescriptionBehaviour, AValidOneBindsFieldsAndHandlers) {
  probeName = "Probe";
  TProbeForm* probe = nullptr;
  Application->CreateForm(probe);
  ASSERT_NE(probe->Button1, nullptr);
  EXPECT_EQ(Application->MainForm(), probe);
  Application->ShowMainForm(TShowCommand::Normal);
  ASSERT_TRUE(Active(probe));
  Click(*probe->Button1);
  EXPECT_EQ(probe->Clicks, 1);
}

// Each case's description is the fixture named "Probe" and the case's name.
struct TBadDescription {
  const char* name;
  // Creates the form as the entry block does; tells whether the failed
  // creation left the program's reference to the form empty.
  void (*create)(bool& referenceCleared);
  const char* says;  // how the message begins

  friend void PrintTo(const TBadDescription& row, std::ostream* out) { *out << row.name; }
};

template <typename T>
void Create(bool& referenceCleared) {
  T* reference = nullptr;
  try {
    Application->CreateForm(reference);
  } catch (...) {
    referenceCleared = reference == nullptr;
    throw;
  }
}

class BadDescriptions : public FormDescriptionBehaviour, public ::testing::WithParamInterface<TBadDescription> {};

TEST_P(BadDescriptions, AreRefusedNamingTheFormAndTheName) {
  const TBadDescription& row = GetParam();
  probeName = std::string("Probe") + row.name;
  bool referenceCleared = false;
  try {
    row.create(referenceCleared);
    FAIL() << "the description was accepted";
  } catch (const EFormDescriptionError& error) {
    EXPECT_EQ(error.Message.rfind(row.says, 0), 0u) << error.Message;
  }
  EXPECT_TRUE(referenceCleared);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    FormDescriptionBehaviour, BadDescriptions,
    ::testing::Values(
        TBadDescription{"UnknownControl", Create<TProbeForm>, "ProbeUnknownControl: unknown control \"Button2\""},
        TBadDescription{"UnknownClass", Create<TProbeForm>, "ProbeUnknownClass: unknown class \"TMemo\""},
        TBadDescription{"UnknownProperty", Create<TProbeForm>,
                        "ProbeUnknownProperty: Button1: unknown property \"Captoin\""},
        TBadDescription{"UnknownHandler", Create<TProbeForm>, "ProbeUnknownHandler: unknown handler \"Button1Clik\""},
        TBadDescription{"MissingControl", Create<TProbeForm>, "ProbeMissingControl: no control named \"Button1\""},
        TBadDescription{"WrongClass", Create<TProbeForm>,
                        "ProbeWrongClass: control \"Button1\" is a TCheckBox, not what the form declares"},
        TBadDescription{"WrongFormClass", Create<TProbeForm>, "ProbeWrongFormClass: unknown class \"TOtherForm\""},
        TBadDescription{"BadSyntax", Create<TProbeForm>, "ProbeBadSyntax: cannot be read"},
        // No fixture of that name: the form has no description at all.
        TBadDescription{"Nowhere", Create<TProbeForm>, "no resource named \"ProbeNowhere.toml\""},
        TBadDescription{"EditableBox", Create<TProbeBoxForm>,
                        "ProbeEditableBox: Edit1: property ReadOnly supports only true"}),
    [](const ::testing::TestParamInfo<TBadDescription>& info) { return std::string(info.param.name); });

}  // namespace
