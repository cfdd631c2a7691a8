/*
 * Builds the texts shown for an error; ApplicationErrorText combines the other three functions
 * into one message.
 */
#include "ErrorText.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define QUENTRO_HAVE_CXXABI 1
#endif

std::string MessageOf(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error)) return "Out of memory";
  return error.what();
}

std::string WithPeriod(std::string message) {
  // The cast makes a last byte of 0x80 or above, as in UTF-8 text, sort after the period even
  // where char is signed. "Failed!" gets no period, as "!" is 33 and "." is 46.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

std::string KindOf(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error)) return "EOutOfMemory";
  const char* name = typeid(error).name();
#ifdef QUENTRO_HAVE_CXXABI
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence std::free as the deleter; if it fails, the
  // raw type name is returned below.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                  std::free);
  if (status == 0 && readable) return readable.get();
#endif
  return name;
}

std::string ApplicationErrorText(const std::exception& error, const std::string& programFile,
                                 const void* codeAddress) {
  char address[32];
  std::snprintf(address, sizeof address, "%p", codeAddress);
  return "Exception " + KindOf(error) + " in module " + programFile + " at " + address + ".\n" +
         WithPeriod(MessageOf(error));
}
