#pragma once

#include <exception>
#include <string>

// The errors of the form layer. Handlers raise them and never catch them: the
// application object catches whatever leaves a handler and reports it (see
// TApplication::HandleException). Any std::exception is reported the same
// way, its what() taken as the message; std::bad_alloc reads "Out of memory".
class Exception : public std::exception {
public:
  explicit Exception(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }

  std::string Message;
};

// The "silent" error: it ends a handler without any report.
class EAbort : public Exception {
public:
  EAbort() : Exception("Operation aborted") {}
};

// A system resource (a timer, say) could not be had.
class EOutOfResources : public Exception {
public:
  using Exception::Exception;
};

// A form description names something the program does not have, or gives a
// value of the wrong kind. The message names the form and the name.
class EFormDescriptionError : public Exception {
public:
  using Exception::Exception;
};
