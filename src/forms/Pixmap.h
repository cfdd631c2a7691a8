#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// A picture read from the XPM text that the resources hold. Backends whose
// toolkit has no XPM reader of its own draw from this.
//
// Only what the program's pictures use is read: one or two characters per
// pixel and colours given as "c #RRGGBB" or "c None". Anything else, or a
// picture whose rows do not match its header, is an EFormDescriptionError.
struct TPixmap {
  static constexpr std::uint32_t Transparent = 0xFF000000u;

  int Width = 0;
  int Height = 0;
  // Rows from the top, each pixel 0x00RRGGBB, or Transparent for "None".
  std::vector<std::uint32_t> Pixels;

  std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

TPixmap ReadXpm(std::string_view xpm);
