#pragma once

#include <stdexcept>

// Raised when a value is too large for the format it is stored into. The
// engine raises it and catches nothing: whoever runs the event loop reports
// it to the user.
class EOverflow : public std::runtime_error {
public:
  EOverflow() : std::runtime_error("Floating point overflow") {}
};
