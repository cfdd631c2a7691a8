// The XPM reader that backends without one of their own draw pictures from.

#include "Exceptions.h"
#include "Pixmap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Pixmap, ReadsOneAndTwoCharactersPerPixelAndTransparency) {
  const TPixmap one =
      ReadXpm(R"(/* XPM */ static char* p[] = { "2 2 2 1", "a c #FF0000", "b c #00ff80", "ab", "ba" };)");
  ASSERT_EQ(one.Width, 2);
  ASSERT_EQ(one.Height, 2);
  EXPECT_EQ(one.At(0, 0), 0xFF0000u);
  // The colour line spells this value 00ff80, so lower-case hex digits are read too.
  EXPECT_EQ(one.At(1, 0), 0x00FF80u);
  EXPECT_EQ(one.At(0, 1), 0x00FF80u);

  // The header gives width 3, height 1, 2 colours and 2 characters per pixel, so the six
  // characters of the row split into "x.", "y." and "x.".
  const TPixmap two = ReadXpm(R"("3 1 2 2", "x. c None", "y. c #000000", "x.y.x.")");
  ASSERT_EQ(two.Width, 3);
  EXPECT_EQ(two.At(0, 0), TPixmap::Transparent);
  // In a picture one row high this can only be the second pixel, so At takes the column before the
  // row.
  EXPECT_EQ(two.At(1, 0), 0x000000u);
}

struct BadPicture {
  const char* name;
  const char* xpm;
  const char* says;
  friend void PrintTo(const BadPicture& row, std::ostream* out) { *out << row.name; }
};

class BadPictures : public ::testing::TestWithParam<BadPicture> {};

TEST_P(BadPictures, AreDescriptionErrorsSayingWhy) {
  try {
    ReadXpm(GetParam().xpm);
    FAIL() << "read without an error";
  } catch (const EFormDescriptionError& error) {
    const std::string message = error.what();
    // A backward search from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(message.rfind("picture: ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
  }
}

// "1 2 1 1" calls for one colour line and two rows, three strings after the header, but
// FewerRowsThanPromised gives two. In ThreeCharactersPerPixel the colour and the row both agree
// with the header, so the 3 itself is refused.
INSTANTIATE_TEST_SUITE_P(
    Pixmap, BadPictures,
    ::testing::Values(
        BadPicture{"NoHeader", "static char* p[] = {};", "no XPM header"},
        BadPicture{"HeaderNotNumbers", R"("two by two")", "bad XPM header"},
        BadPicture{"ThreeCharactersPerPixel", R"("1 1 1 3", "abc c #000000", "abc")", "bad XPM header"},
        BadPicture{"FewerRowsThanPromised", R"("1 2 1 1", "a c #000000", "a")", "promises 1 colours and 2 rows"},
        BadPicture{"NamedColour", R"("1 1 1 1", "a c red", "a")", "is not #RRGGBB"},
        BadPicture{"ColourWithoutKey", R"("1 1 1 1", "a #000000", "a")", "without a \"c\" key"},
        BadPicture{"ShortRow", R"("2 1 1 1", "a c #000000", "a")", "row 0 has the wrong length"},
        BadPicture{"UndefinedColour", R"("1 1 1 1", "a c #000000", "b")", "does not define"},
        BadPicture{"UnterminatedComment", R"("1 1 1 1" /* ...)", "unterminated comment"},
        BadPicture{"UnterminatedString", R"("1 1 1 1", "a c #000000", "a)", "unterminated string"}),
    [](const ::testing::TestParamInfo<BadPicture>& info) { return std::string(info.param.name); });

}  // namespace
