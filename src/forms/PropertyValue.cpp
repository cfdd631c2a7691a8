/*
 * Unpacks description values into the type a property needs. The readers share Get, which throws
 * on a wrong kind and never converts.
 */
#include "PropertyValue.h"

#include "Exceptions.h"

#include <limits>

namespace {

// Returns a reference into the variant, so the result is valid only while the value lives
// unchanged.
template <typename T>
const T& Get(const TPropertyValue& value, const std::string& property, const char* kind) {
  if (const T* v = std::get_if<T>(&value)) return *v;
  throw EFormDescriptionError("property " + property + " needs " + kind);
}

}  // namespace

int AsInt(const TPropertyValue& value, const std::string& property) {
  const std::int64_t v = Get<std::int64_t>(value, property, "a whole number");
  // Checked before narrowing: 3000000000 fits the 64-bit value but not a 32-bit int, and would
  // otherwise turn into another number.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    throw EFormDescriptionError("property " + property + " is out of range");
  return static_cast<int>(v);
}

bool AsBool(const TPropertyValue& value, const std::string& property) {
  return Get<bool>(value, property, "true or false");
}

const std::string& AsString(const TPropertyValue& value, const std::string& property) {
  return Get<std::string>(value, property, "a text");
}

const std::vector<std::string>& AsNames(const TPropertyValue& value, const std::string& property) {
  return Get<std::vector<std::string>>(value, property, "a list of names");
}

// Compares the exact text, including case.
void RequireValue(const std::string& property, const std::string& actual, const char* supported) {
  if (actual != supported) throw EFormDescriptionError("property " + property + " supports only " + supported);
}
