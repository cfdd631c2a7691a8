/*
 * Looks up boxes and captions in the embedded TOML, parsing the form's description afresh on each
 * call and keeping nothing between calls. A control is searched for by Name through the nested
 * Controls arrays, and the wanted values are copied out before the parsed table goes. An unknown
 * form or control, or a missing caption, throws std::invalid_argument, whereas a missing number
 * reads as 0.
 */
#include "DesignedGeometry.h"

#include "EmbeddedResources.h"

#include <toml++/toml.h>

#include <optional>
#include <stdexcept>

namespace {

// The description embedded in the test program, read without the layer, so
// that a test watching the program from outside needs none of it.
toml::table Description(const std::string& form) {
  const std::string file = form + ".toml";
  for (const TEmbeddedResource& resource : EmbeddedResources())
    if (resource.Name == file) return toml::parse(resource.Data, file);
  throw std::invalid_argument("no description " + file + " is embedded");
}

TDesignedBox Bounds(const toml::table& item, const char* width, const char* height) {
  return {item["Left"].value_or(0), item["Top"].value_or(0), item[width].value_or(0), item[height].value_or(0)};
}

// Depth first: a control's own children are searched before its next sibling, and the first match
// wins. The result points into parent, so it is valid only while that table lives.
const toml::table* Find(const toml::table& parent, const std::string& name) {
  const toml::array* controls = parent["Controls"].as_array();
  if (!controls) return nullptr;
  for (const toml::node& node : *controls) {
    const toml::table& control = *node.as_table();
    if (control["Name"].value_or(std::string()) == name) return &control;
    if (const toml::table* nested = Find(control, name)) return nested;
  }
  return nullptr;
}

}  // namespace

TDesignedBox DesignedWindow(const std::string& form) { return Bounds(Description(form), "ClientWidth", "ClientHeight"); }

TDesignedBox DesignedControl(const std::string& form, const std::string& control) {
  // Held in a local because found points into it.
  const toml::table description = Description(form);
  const toml::table* found = Find(description, control);
  if (!found) throw std::invalid_argument(form + " has no control " + control);
  return Bounds(*found, "Width", "Height");
}

std::string DesignedCaption(const std::string& form, const std::string& control) {
  const toml::table description = Description(form);
  // An empty name means the window itself, which Find cannot return, since it looks only below the
  // table it is given.
  const toml::table* found = control.empty() ? &description : Find(description, control);
  if (!found) throw std::invalid_argument(form + " has no control " + control);
  // An empty caption string still counts as a caption; only a missing or non-string one throws.
  const std::optional<std::string> caption = (*found)["Caption"].value<std::string>();
  if (!caption) throw std::invalid_argument(form + (control.empty() ? "" : "." + control) + " has no caption");
  return *caption;
}
