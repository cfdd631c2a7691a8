/*
 * Checks the conversion between 80-bit extended values and six-byte reals in both directions. One
 * row type feeds two suites: values that must give exact bytes, and values that must raise
 * EOverflow. The way back is checked on fixed layouts and on random bytes. The round trip then
 * joins both directions, so it finds a mismatch between them but not an error they share.
 */
#include "EOverflow.h"
#include "EngineTestSupport.h"
#include "SixByteReal.h"

#include <limits>
#include <random>
#include <string>

namespace {

constexpr std::uint64_t Top = std::uint64_t{1} << 63;

struct ConversionRow {
  const char* Name;
  Extended Value;
  // Byte 0 is the exponent, with 0x81 for 2^0 and 0 for the value zero. Bytes 1 to 5 hold 39
  // fraction bits, lowest first, with the sign in the top bit of byte 5. Overflow rows leave this
  // empty, as no value comes back.
  SixByteReal Bytes;
};

void PrintTo(const ConversionRow& row, std::ostream* out) { *out << row.Name; }

class SixByteRealRoundsTo : public testing::TestWithParam<ConversionRow> {};

TEST_P(SixByteRealRoundsTo, TheNearestSixByteValue) {
  EXPECT_EQ(ExtendedToSixByteReal(GetParam().Value), GetParam().Bytes);
}

// The exponents differ by 16254, so 16255 becomes 1 and 16509 becomes 255. Only the top 40
// significand bits fit; the 24 cut off make a tie at 0x800000, which goes away from zero. Rounding
// has to count before the range is judged: 0xFFFFFFFFFF800000 at exponent 16254 carries to 16255
// and gives the smallest value, not zero.
INSTANTIATE_TEST_SUITE_P(
    Rows, SixByteRealRoundsTo,
    testing::Values(
        ConversionRow{"One", {false, 0x3FFF, Top}, Six({0x81, 0, 0, 0, 0, 0})},
        ConversionRow{"MinusOne", {true, 0x3FFF, Top}, Six({0x81, 0, 0, 0, 0, 0x80})},
        ConversionRow{"Half", {false, 0x3FFE, Top}, Six({0x80, 0, 0, 0, 0, 0})},
        ConversionRow{"TieRoundsAwayFromZero", {false, 0x3FFF, 0x8000000000800000},
                      Six({0x81, 0x01, 0, 0, 0, 0})},
        ConversionRow{"NegativeTieRoundsAwayFromZero", {true, 0x3FFF, 0x8000000000800000},
                      Six({0x81, 0x01, 0, 0, 0, 0x80})},
        ConversionRow{"JustBelowTieRoundsDown", {false, 0x3FFF, 0x80000000007FFFFF},
                      Six({0x81, 0, 0, 0, 0, 0})},
        ConversionRow{"TwoMinusHalfUlpCarriesIntoTwo", {false, 0x3FFF, 0xFFFFFFFFFF800000},
                      Six({0x82, 0, 0, 0, 0, 0})},
        ConversionRow{"TwoMinusTinyCarriesIntoTwo", {false, 0x3FFF, 0xFFFFFFFFFFFFFFFF},
                      Six({0x82, 0, 0, 0, 0, 0})},
        ConversionRow{"TwoMinusOneUlpStaysBelowTwo", {false, 0x3FFF, 0xFFFFFFFFFF7FFFFF},
                      Six({0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
        ConversionRow{"Largest", {false, 16509, 0xFFFFFFFFFF000000},
                      Six({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
        ConversionRow{"Smallest", {false, 16255, Top}, Six({0x01, 0, 0, 0, 0, 0})},
        ConversionRow{"BelowSmallestBecomesZero", {false, 16254, Top}, SixByteReal{}},
        ConversionRow{"NegativeBelowSmallestBecomesPlusZero", {true, 16254, Top}, SixByteReal{}},
        ConversionRow{"JustBelowSmallestRoundsUpToSmallest", {false, 16254, 0xFFFFFFFFFF800000},
                      Six({0x01, 0, 0, 0, 0, 0})},
        ConversionRow{"ZeroStaysZero", {}, SixByteReal{}},
        ConversionRow{"MinusZeroBecomesPlusZero", {true, 0, 0}, SixByteReal{}},
        ConversionRow{"ExtendedDenormalBecomesZero", {false, 0, 0x7FFFFFFFFFFFFFFF}, SixByteReal{}}),
    [](const auto& info) { return std::string(info.param.Name); });

class SixByteRealOverflows : public testing::TestWithParam<ConversionRow> {};

TEST_P(SixByteRealOverflows, WithTheFloatingPointOverflowError) {
  // A try block instead of EXPECT_THROW lets the test check the message, and print the bytes that
  // came back if no error was raised.
  try {
    const SixByteReal result = ExtendedToSixByteReal(GetParam().Value);
    ADD_FAILURE() << "no error; got " << testing::PrintToString(result);
  } catch (const EOverflow& error) {
    EXPECT_STREQ(error.what(), "Floating point overflow");
  }
}

// Exponent 16510 would need 256 in the exponent byte. The row at 16509 gets there only through the
// carry from rounding. Infinities and NaNs must raise the same error.
INSTANTIATE_TEST_SUITE_P(
    Rows, SixByteRealOverflows,
    testing::Values(ConversionRow{"TwoToThe127", {false, 16510, Top}, {}},
                    ConversionRow{"LargestPlusHalfUlpRoundsUpTo2To127", {false, 16509, 0xFFFFFFFFFF800000}, {}},
                    ConversionRow{"NegativeTooLarge", {true, 16600, Top}, {}},
                    ConversionRow{"Infinity", {false, 0x7FFF, Top}, {}},
                    ConversionRow{"MinusInfinity", {true, 0x7FFF, Top}, {}},
                    ConversionRow{"QuietNaN", {false, 0x7FFF, 0xC000000000000000}, {}},
                    ConversionRow{"SignallingNaN", {true, 0x7FFF, 0x8000000000000001}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SixByteRealToExtended, ReadsTheLayout) {
  EXPECT_EQ(SixByteRealToExtended(Six({0x81, 0, 0, 0, 0, 0})), (Extended{false, 0x3FFF, Top}));
  EXPECT_EQ(SixByteRealToExtended(Six({0x81, 0, 0, 0, 0, 0x80})), (Extended{true, 0x3FFF, Top}));
  EXPECT_EQ(SixByteRealToExtended(Six({0x01, 0, 0, 0, 0, 0})), (Extended{false, 16255, Top}));
  EXPECT_EQ(SixByteRealToExtended(Six({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})),
            (Extended{false, 16509, 0xFFFFFFFFFF000000}));
  // fraction bits 0 and 38 land right below the leading bit and at bit 24
  EXPECT_EQ(SixByteRealToExtended(Six({0x81, 0x01, 0, 0, 0, 0x40})),
            (Extended{false, 0x3FFF, 0xC000000001000000}));
}

TEST(SixByteRealToExtended, AnyBytesAfterAZeroExponentAreZero) {
  std::mt19937 random(7);
  for (int i = 0; i < 10000; ++i) {
    SixByteReal value;
    // Starts at 1 to leave the exponent byte at its initial zero. The sign bit in byte 5 is random
    // too, yet the result must be plus zero.
    for (int b = 1; b < 6; ++b) value.Bytes[b] = static_cast<std::uint8_t>(random());
    ASSERT_EQ(SixByteRealToExtended(value), Extended{}) << testing::PrintToString(value);
  }
}

TEST(SixByteReal, EveryNonZeroValueSurvivesARoundTrip) {
  std::mt19937 random(11);
  for (int i = 0; i < 100000; ++i) {
    SixByteReal value;
    for (auto& b : value.Bytes) b = static_cast<std::uint8_t>(random());
    // A zero exponent byte would come back as six zero bytes whatever the others held, so such
    // values cannot make the round trip.
    if (value.Bytes[0] == 0) value.Bytes[0] = 1;
    // Equality can be exact because the 40 significant bits fit in 64 and leave the low 24 zero,
    // so nothing is rounded on the way back.
    ASSERT_EQ(ExtendedToSixByteReal(SixByteRealToExtended(value)), value)
        << testing::PrintToString(value);
  }
}

}  // namespace
