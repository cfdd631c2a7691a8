#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// One value from a form description, free of the file format that held it:
// a whole number, a flag, a text or a list of names.
using TPropertyValue = std::variant<std::int64_t, bool, std::string, std::vector<std::string>>;

// Readers that fail with EFormDescriptionError naming the property when the
// value has another kind.
int AsInt(const TPropertyValue& value, const std::string& property);
bool AsBool(const TPropertyValue& value, const std::string& property);
const std::string& AsString(const TPropertyValue& value, const std::string& property);
const std::vector<std::string>& AsNames(const TPropertyValue& value, const std::string& property);

// For settings the program supports in one value only: fails unless the
// description asks for exactly that value.
void RequireValue(const std::string& property, const std::string& actual, const char* supported);
