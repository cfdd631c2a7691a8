#pragma once

#include <string>
#include <string_view>

// The data files built into the program (form descriptions and pictures),
// by file name. A name that is not there is an error, never an empty result.
std::string_view Resource(const std::string& name);
bool HasResource(const std::string& name);
