#pragma once

// The one conversion between the forms' text (UTF-8, as the descriptions
// and every std::string of the layer hold it) and the system's own
// (UTF-16, what the wide Win32 calls take). The backend calls only the wide
// forms, so that a caption, a hint or a system message outside ASCII
// arrives as written, whatever the machine's code page.

#include <string>
#include <string_view>

namespace Win32Text {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace Win32Text
