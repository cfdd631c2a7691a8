// Reads a form description (resources/<FormName>.toml) and applies it to a
// form: creates the controls in the order given, sets every property, binds
// fields and handlers by name, then fits the form to the screen. Any name
// the program does not know is an error naming the form and the name.

#include "Button.h"
#include "CheckBox.h"
#include "Edit.h"
#include "Exceptions.h"
#include "Form.h"
#include "Image.h"
#include "Label.h"
#include "Panel.h"
#include "Resources.h"
#include "SpeedButton.h"
#include "Timer.h"

#include <toml++/toml.h>

#include <set>

// Builds one form in one pass and is then thrown away. It holds references to the form, its name
// and its bindings, so these must outlive it. The fields declared for the form and the controls in
// the description must match one to one: AddControls rejects a control without a field, Build a
// field without a control.
class TFormBuilder {
public:
  TFormBuilder(TForm& form, const std::string& formName, const TFormBindings& bindings)
      : form_(form), formName_(formName), bindings_(bindings) {
    // The lookup captures this builder, so the builder must stay in place while properties are
    // set. SetProperty reaches the bindings only through this context.
    context_.Handler = [this](const std::string& handler) {
      const auto found = bindings_.Handlers.find(handler);
      if (found == bindings_.Handlers.end()) Fail("unknown handler \"" + handler + "\"");
      return found->second;
    };
  }

  void Build() {
    const std::string file = formName_ + ".toml";
    toml::table root;
    try {
      // Only syntax errors are caught here; a missing resource throws its own error from Resource
      // and passes through.
      root = toml::parse(Resource(file), file);
    } catch (const toml::parse_error& error) {
      Fail("cannot be read: " + std::string(error.description()) + " at line " +
           std::to_string(error.source().begin.line));
    }
    // Both checks run before any property is set, so a description meant for another form changes
    // none.
    ExpectText(root, "Name", formName_, "form");
    ExpectText(root, "Class", form_.ClassName(), "class");
    ApplyProperties(form_, root, "");

    if (const toml::node* controls = root.get("Controls")) AddControls(*controls, nullptr);
    // Runs after the whole tree is built, since a field's control may sit deep inside nested
    // panels.
    for (const auto& [field, bind] : bindings_.Fields)
      if (!bound_.count(field)) Fail("no control named \"" + field + "\"");

    // The order matters from here: an AutoSize label measures its text in UpdateBounds, so
    // captions, font and scaling must be settled first. The native window likewise takes its size
    // and place after ScaleToScreen.
    form_.ApplyFont();
    form_.ScaleToScreen();
    form_.native_->SetClientSize(form_.ClientWidth, form_.ClientHeight);
    form_.native_->MoveTo(form_.Left, form_.Top);
    for (TControl* control : form_.controls_) control->UpdateBounds();
    // Goes over all components rather than controls_, so timers are told too.
    for (TComponent* component : form_.Components()) component->Loaded();
    form_.SelectNext(true);
    form_.UpdateDefaultFrames();
  }

private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw EFormDescriptionError(formName_ + ": " + what);
  }

  // value_exact does not convert, so each TOML kind maps to one variant member: 1 is never taken
  // for true, and 10.0 fails instead of becoming 10. An empty list gives an empty list of names.
  TPropertyValue ValueOf(const toml::node& node, const std::string& name) const {
    if (auto v = node.value_exact<std::int64_t>()) return *v;
    if (auto v = node.value_exact<bool>()) return *v;
    if (auto v = node.value_exact<std::string>()) return *v;
    if (const toml::array* list = node.as_array()) {
      std::vector<std::string> names;
      for (const toml::node& item : *list) {
        auto text = item.value_exact<std::string>();
        if (!text) Fail("property " + name + " must be a list of names");
        names.push_back(*text);
      }
      return names;
    }
    Fail("property " + name + " has a value of an unknown kind");
  }

  // Sets every key of the table except the structural ones; a nested table
  // (Font) becomes dotted names (Font.Height).
  void ApplyProperties(TComponent& component, const toml::table& table, const std::string& prefix) {
    // toml++ keeps the keys of a table sorted, so properties are set in key order, not in the
    // order written.
    for (const auto& [key, node] : table) {
      const std::string name = prefix + std::string(key.str());
      // Structural keys are skipped only at the top level; a nested Name arrives as Font.Name and
      // is set like any property.
      if (prefix.empty() && (name == "Name" || name == "Class" || name == "Controls")) continue;
      if (const toml::table* nested = node.as_table()) {
        // The recursion stays outside the try below, so an error from a nested table is given its
        // prefix once.
        ApplyProperties(component, *nested, name + ".");
        continue;
      }
      try {
        component.SetProperty(name, ValueOf(node, name), context_);
      } catch (const EFormDescriptionError& error) {
        // Yields texts such as "MainForm: Button1: property Width needs a whole number"; for the
        // form's own properties the middle part is left out.
        const std::string where = &component == &form_ ? "" : component.Name + ": ";
        const std::string message = error.Message;
        // Errors from the handler lookup already name the form.
        if (message.rfind(formName_ + ": ", 0) == 0) throw;
        Fail(where + message);
      }
    }
  }

  void ExpectText(const toml::table& table, const char* key, const std::string& expected,
                  const char* what) const {
    // A missing key and a value that is not a string both give an empty optional, and so the same
    // "no ..." error.
    const auto text = table[key].value_exact<std::string>();
    if (!text) Fail(std::string("no ") + key);
    if (*text != expected) Fail(std::string("unknown ") + what + " \"" + *text + "\"");
  }

  // Maps class names to constructors; a new control class needs a line here. A timer takes no
  // parent because it is not placed inside anything.
  std::unique_ptr<TComponent> Create(const std::string& className, TControl* parent) const {
    TForm* form = &form_;
    if (className == "TEdit") return std::make_unique<TEdit>(form, parent);
    if (className == "TButton") return std::make_unique<TButton>(form, parent);
    if (className == "TSpeedButton") return std::make_unique<TSpeedButton>(form, parent);
    if (className == "TCheckBox") return std::make_unique<TCheckBox>(form, parent);
    if (className == "TPanel") return std::make_unique<TPanel>(form, parent);
    if (className == "TImage") return std::make_unique<TImage>(form, parent);
    if (className == "TLabel") return std::make_unique<TLabel>(form, parent);
    if (className == "TTimer") return std::make_unique<TTimer>(form);
    Fail("unknown class \"" + className + "\"");
  }

  // Works depth first: each control is created, bound and given its properties before its
  // children, which need it as their parent. A null parent means directly on the form.
  void AddControls(const toml::node& list, TControl* parent) {
    const toml::array* controls = list.as_array();
    if (!controls) Fail("Controls must be a list of tables");
    for (const toml::node& entry : *controls) {
      const toml::table* table = entry.as_table();
      if (!table) Fail("Controls must be a list of tables");
      const auto name = (*table)["Name"].value_exact<std::string>();
      const auto className = (*table)["Class"].value_exact<std::string>();
      if (!name || !className) Fail("a control without Name or Class");
      // The set is shared by all nesting levels, so a control in a panel may not reuse a name from
      // outside it.
      if (!names_.insert(*name).second) Fail("two controls named \"" + *name + "\"");

      const auto field = bindings_.Fields.find(*name);
      if (field == bindings_.Fields.end()) Fail("unknown control \"" + *name + "\"");
      std::unique_ptr<TComponent> created = Create(*className, parent);
      // Set before the properties, because their error texts quote it.
      created->Name = *name;
      // The form takes ownership here and created is left empty, so the code below uses the
      // returned pointer.
      TComponent* component = form_.Own(std::move(created));
      // Null for a component that is not a control, such as a timer; that one gets no bounds.
      auto* control = dynamic_cast<TControl*>(component);
      if (control) form_.controls_.push_back(control);
      // The binder casts to the field's declared type and returns false on a mismatch, for example
      // a TLabel described for a TEdit field.
      if (!field->second(component))
        Fail("control \"" + *name + "\" is a " + *className + ", not what the form declares");
      bound_.insert(*name);

      ApplyProperties(*component, *table, "");
      if (const toml::node* children = table->get("Controls")) {
        // This check also ensures that control is not null in the call below, as a TPanel is a
        // TControl.
        if (!dynamic_cast<TPanel*>(component)) Fail("control \"" + *name + "\" cannot hold controls");
        AddControls(*children, control);
      }
    }
  }

  TForm& form_;
  const std::string& formName_;
  const TFormBindings& bindings_;
  TLoadContext context_;
  std::set<std::string> names_;
  std::set<std::string> bound_;
};

void TForm::LoadDescription(const std::string& formName, const TFormBindings& bindings) {
  Name = formName;
  TFormBuilder(*this, formName, bindings).Build();
}
