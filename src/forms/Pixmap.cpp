/*
 * Turns XPM text into pixels in two stages: QuotedStrings cuts out the quoted strings, then
 * ReadXpm takes them by position as header, colour lines and rows. The strings and palette keys
 * are views into the caller's text, which must stay alive during the call; the finished pixmap
 * holds its own data. Any mismatch throws, so no partly read picture is returned.
 */
#include "Pixmap.h"

#include "Exceptions.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

[[noreturn]] void Fail(const std::string& why) { throw EFormDescriptionError("picture: " + why); }

// The quoted strings of the XPM text, in order; comments are skipped.
std::vector<std::string_view> QuotedStrings(std::string_view text) {
  std::vector<std::string_view> strings;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", i + 2);
      if (end == std::string_view::npos) Fail("unterminated comment");
      i = end + 2;
    } else if (text[i] == '"') {
      const std::size_t end = text.find('"', i + 1);
      if (end == std::string_view::npos) Fail("unterminated string");
      strings.push_back(text.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      ++i;
    }
  }
  return strings;
}

// Takes a colour line without its pixel key: " c #102030" gives 0x102030.
std::uint32_t ReadColour(std::string_view definition) {
  const std::size_t c = definition.find(" c ");
  if (c == std::string_view::npos) Fail("colour without a \"c\" key");
  std::string_view value = definition.substr(c + 3);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  // Transparent has its top byte set, so it cannot equal a parsed colour, which is 0xFFFFFF at
  // most.
  if (value == "None") return TPixmap::Transparent;
  if (value.size() != 7 || value[0] != '#') Fail("colour \"" + std::string(value) + "\" is not #RRGGBB");
  std::uint32_t rgb = 0;
  for (char ch : value.substr(1)) {
    // Each digit moves the earlier ones up four bits, so six digits fill exactly 24 bits.
    rgb <<= 4;
    if (ch >= '0' && ch <= '9') rgb |= static_cast<std::uint32_t>(ch - '0');
    else if (ch >= 'a' && ch <= 'f') rgb |= static_cast<std::uint32_t>(ch - 'a' + 10);
    else if (ch >= 'A' && ch <= 'F') rgb |= static_cast<std::uint32_t>(ch - 'A' + 10);
    else Fail("colour \"" + std::string(value) + "\" is not #RRGGBB");
  }
  return rgb;
}

}  // namespace

TPixmap ReadXpm(std::string_view xpm) {
  const std::vector<std::string_view> strings = QuotedStrings(xpm);
  if (strings.empty()) Fail("no XPM header");
  int width = 0, height = 0, colours = 0, charsPerPixel = 0;
  // sscanf needs a terminated string, which a view does not promise, hence the copy.
  if (std::sscanf(std::string(strings[0]).c_str(), "%d %d %d %d", &width, &height, &colours, &charsPerPixel) != 4 ||
      width <= 0 || height <= 0 || colours <= 0 || charsPerPixel < 1 || charsPerPixel > 2)
    Fail("bad XPM header \"" + std::string(strings[0]) + "\"");
  // With 2 colours and 3 rows there must be exactly 6 strings. This keeps the indexing below in
  // range.
  if (strings.size() != 1 + static_cast<std::size_t>(colours) + static_cast<std::size_t>(height))
    Fail("the header promises " + std::to_string(colours) + " colours and " + std::to_string(height) + " rows");

  std::map<std::string_view, std::uint32_t> palette;
  for (int i = 1; i <= colours; ++i) {
    const std::string_view line = strings[static_cast<std::size_t>(i)];
    if (line.size() < static_cast<std::size_t>(charsPerPixel)) Fail("short colour line");
    const auto key = static_cast<std::size_t>(charsPerPixel);
    // The key is cut by length, not at a space, because a space can itself be a key. A repeated
    // key takes the later colour.
    palette[line.substr(0, key)] = ReadColour(line.substr(key));
  }

  TPixmap pixmap;
  pixmap.Width = width;
  pixmap.Height = height;
  for (int y = 0; y < height; ++y) {
    const std::string_view row = strings[static_cast<std::size_t>(1 + colours + y)];
    // Counted in characters: 16 pixels at 2 characters each need a row of 32, so every substr
    // below yields a whole key.
    if (row.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(charsPerPixel))
      Fail("row " + std::to_string(y) + " has the wrong length");
    for (int x = 0; x < width; ++x) {
      const auto found = palette.find(row.substr(static_cast<std::size_t>(x) * static_cast<std::size_t>(charsPerPixel),
                                                 static_cast<std::size_t>(charsPerPixel)));
      if (found == palette.end()) Fail("row " + std::to_string(y) + " uses a colour the picture does not define");
      pixmap.Pixels.push_back(found->second);
    }
  }
  return pixmap;
}
