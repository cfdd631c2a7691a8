/*
 * Converts text by calling the system twice: to measure, then to fill a string of that size.
 */
#include "Win32Text.h"

#include <windows.h>

namespace Win32Text {

std::wstring Wide(std::string_view utf8) {
  // The system call fails on a zero length.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // The explicit length leaves out a terminator: the two bytes of é give size 1.
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  std::string utf8(
      static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)),
      '\0');
  // With CP_UTF8 the last two arguments must be null.
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
  return utf8;
}

}  // namespace Win32Text
