/*
 * Checks 80-bit extended arithmetic, ordering and byte layout against known answers, each written
 * as sign, biased exponent and 64-bit significand. Two parameterised suites run one short body
 * over a table of rows, one for + and -, the other for IsAtLeast, and a plain test covers the byte
 * conversions. The tables share the constants at the top, and no row depends on another.
 */
#include "EngineTestSupport.h"
#include "Extended.h"

#include <string>

// Rows with known answers, so the arithmetic is checked on every machine;
// ExtendedDifferentialTest compares it with the x87 where there is one.

namespace {

// The significand stores its leading bit explicitly at bit 63, so with exponent 0x3FFF, Top alone
// is 1.0 and Top | 1 is 1 + 2^-63.
constexpr std::uint64_t Top = std::uint64_t{1} << 63;
const Extended OneValue{false, 0x3FFF, Top};
const Extended Infinity{false, 0x7FFF, Top};
const Extended Indefinite{true, 0x7FFF, 0xC000000000000000};
// Bit 62 tells a quiet NaN from a signalling one. The low bits, 5 here and 9 below, differ so that
// a result shows which operand it came from.
const Extended QuietNaN{false, 0x7FFF, 0xC000000000000005};
const Extended SignallingNaN{false, 0x7FFF, 0x8000000000000009};

struct SumRow {
  const char* Name;
  Extended A, B;
  bool Subtract;
  Extended Result;
};

void PrintTo(const SumRow& row, std::ostream* out) { *out << row.Name; }

class ExtendedArithmetic : public testing::TestWithParam<SumRow> {};

TEST_P(ExtendedArithmetic, GivesTheRoundedResult) {
  const SumRow& row = GetParam();
  // The NaN rows can pass only if == takes identical NaNs as equal, unlike IsAtLeast, which must
  // give false for a NaN and itself.
  EXPECT_EQ(row.Subtract ? row.A - row.B : row.A + row.B, row.Result);
}

// From 1 upwards the last place is 2^-63, so adding 2^-64 is a tie: Top is even and stays, while
// Top | 1 goes up to Top | 2. Just below 1 the spacing is 2^-64, which makes 2^-65 the tie for a
// subtraction. Exponent 0 has the same scale as exponent 1, so {1, Top} minus {0, 1} is Top - 1
// with exponent 0. An unnormal has a nonzero exponent but bit 63 clear. The names become test
// names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Rows, ExtendedArithmetic,
    testing::Values(
        SumRow{"TieRoundsDownToEven", OneValue, {false, 0x3FFF - 64, Top}, false, OneValue},
        SumRow{"TieRoundsUpToEven", {false, 0x3FFF, Top | 1}, {false, 0x3FFF - 64, Top}, false,
               {false, 0x3FFF, Top | 2}},
        SumRow{"AboveTieRoundsUp", OneValue, {false, 0x3FFF - 64, Top | 1}, false,
               {false, 0x3FFF, Top | 1}},
        // 1 - (2^-65 + 2^-128): the 2^-128 lies far below the last place, yet
        // it is what puts the difference below the tie
        SumRow{"BitsBelowTheLastPlaceDecideASubtraction", OneValue, {false, 0x3FFF - 65, Top | 1},
               true, {false, 0x3FFE, 0xFFFFFFFFFFFFFFFF}},
        SumRow{"ExactTieInASubtractionRoundsToEven", OneValue, {false, 0x3FFF - 65, Top}, true,
               OneValue},
        SumRow{"CarryIntoTheNextBinade", {false, 0x3FFF, 0xFFFFFFFFFFFFFFFF}, {false, 0x3FFF - 63, Top},
               false, {false, 0x4000, Top}},
        SumRow{"OnePlusOneTenth", OneValue, {false, 0x3FFB, 0xCCCCCCCCCCCCCCCD}, false,
               {false, 0x3FFF, 0x8CCCCCCCCCCCCCCD}},
        SumRow{"CancellationGivesPlusZero", OneValue, OneValue, true, Extended{}},
        SumRow{"MinusZeroPlusMinusZeroIsMinusZero", {true, 0, 0}, {true, 0, 0}, false, {true, 0, 0}},
        SumRow{"SubtractionOfNegativeIsAddition", OneValue, {true, 0x3FFF, Top}, true, {false, 0x4000, Top}},
        SumRow{"OverflowGivesInfinity", {false, 0x7FFE, Top}, {false, 0x7FFE, Top}, false, Infinity},
        SumRow{"TinyDifferenceIsDenormal", {false, 1, Top}, {false, 0, 1}, true,
               {false, 0, 0x7FFFFFFFFFFFFFFF}},
        SumRow{"DenormalsCarryIntoTheNormalRange", {false, 0, Top >> 1}, {false, 0, Top >> 1}, false,
               {false, 1, Top}},
        SumRow{"InfinityMinusInfinityIsIndefinite", Infinity, Infinity, true, Indefinite},
        SumRow{"InfinityAbsorbsFiniteValues", OneValue, Infinity, true, {true, 0x7FFF, Top}},
        SumRow{"QuietNaNWinsOverSignallingNaN", SignallingNaN, QuietNaN, false, QuietNaN},
        SumRow{"SignallingNaNIsQuietened", SignallingNaN, OneValue, false,
               {false, 0x7FFF, 0xC000000000000009}},
        SumRow{"NaNKeepsItsSignWhenSubtracted", OneValue, QuietNaN, true, QuietNaN},
        SumRow{"UnnormalIsInvalid", {false, 0x4000, Top >> 1}, OneValue, false, Indefinite}),
    [](const auto& info) { return std::string(info.param.Name); });

struct CompareRow {
  const char* Name;
  Extended X, Y;
  bool AtLeast;
};

void PrintTo(const CompareRow& row, std::ostream* out) { *out << row.Name; }

class ExtendedComparison : public testing::TestWithParam<CompareRow> {};

TEST_P(ExtendedComparison, IsAtLeast) {
  EXPECT_EQ(IsAtLeast(GetParam().X, GetParam().Y), GetParam().AtLeast);
}

// 0x3FFE with all significand bits set is 1 - 2^-64, the neighbour just below 1. Its significand
// is larger than Top, so the row fails if the exponent is not weighed first.
INSTANTIATE_TEST_SUITE_P(
    Rows, ExtendedComparison,
    testing::Values(CompareRow{"Equal", OneValue, OneValue, true},
                    CompareRow{"OneUlpBelow", {false, 0x3FFE, 0xFFFFFFFFFFFFFFFF}, OneValue, false},
                    CompareRow{"OneUlpAbove", {false, 0x3FFF, Top | 1}, OneValue, true},
                    CompareRow{"ZerosOfEitherSignAreEqual", {true, 0, 0}, Extended{}, true},
                    CompareRow{"NegativeBelowZero", {true, 0x3FFF, Top}, Extended{}, false},
                    CompareRow{"LargerMagnitudeNegativeIsSmaller", {true, 0x4000, Top}, {true, 0x3FFF, Top},
                               false},
                    CompareRow{"DenormalAboveZero", {false, 0, 1}, Extended{}, true},
                    CompareRow{"InfinityAboveEverything", Infinity, {false, 0x7FFE, ~0ull}, true},
                    CompareRow{"NaNIsUnordered", QuietNaN, QuietNaN, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// The significand comes first, lowest byte first, then a little-endian word with the sign in bit
// 15 above the exponent: FB 3F is 0x3FFB, and FF FF is a set sign with 0x7FFF.
TEST(Extended, BytesAreTheX87MemoryLayout) {
  const std::array<std::uint8_t, 10> oneTenth = {0xCD, 0xCC, 0xCC, 0xCC, 0xCC,
                                                 0xCC, 0xCC, 0xCC, 0xFB, 0x3F};
  const Extended value = Extended::FromBytes(oneTenth);
  EXPECT_EQ(value, (Extended{false, 0x3FFB, 0xCCCCCCCCCCCCCCCD}));
  EXPECT_EQ(value.ToBytes(), oneTenth);
  EXPECT_EQ(Extended::FromBytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}), (Extended{true, 0x7FFF, Top}));
}

}  // namespace
