/*
 * Reads places and sizes from a form's TOML description, which each call parses afresh, and
 * returns them unscaled.
 */
#include "DesignedGeometry.h"

#include "Resources.h"

#include <toml++/toml.h>

#include <stdexcept>

namespace {

toml::table Description(const std::string& form) {
  const std::string file = form + ".toml";
  return toml::parse(Resource(file), file);
}

QRect Bounds(const toml::table& item, const char* width, const char* height) {
  // An absent key counts as 0.
  return QRect(item["Left"].value_or(0), item["Top"].value_or(0), item[width].value_or(0), item[height].value_or(0));
}

// Searches depth first, so controls nested in others are found too; the result points into parent
// and lives no longer than it.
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

QRect DesignedWindow(const std::string& form) { return Bounds(Description(form), "ClientWidth", "ClientHeight"); }

QRect DesignedControl(const std::string& form, const std::string& control) {
  // Held in a local because found points into it until Bounds has read the numbers.
  const toml::table description = Description(form);
  const toml::table* found = Find(description, control);
  if (!found) throw std::invalid_argument(form + " has no control " + control);
  return Bounds(*found, "Width", "Height");
}
