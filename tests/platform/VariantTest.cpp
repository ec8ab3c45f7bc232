/*
 * Tests the Variant value type: its type codes; its conversions to text, numbers, booleans and
 * dates, with the failures of each raising a particular Variant exception; the creation, indexing
 * and redimensioning of arrays within their bounds; deep copies and value equality; and the
 * TryStrToFloat and TryStrToInt64 parsers. The fixture fixes the machine's code page to 936, so
 * conversions between wide and narrow text go through GB.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/CodePage.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Variant.h"
#include "tests/support/TestMachine.h"

namespace ox {
namespace {

class VariantTest : public ::testing::Test {
 protected:
  // With 936, Variant(u"中文").asString() must equal Gb("中文"), and the narrow GB text must convert
  // back to the same wide text.
  test::TestMachine machine{936};
};

TEST_F(VariantTest, TypeCodesFollowAutomation) {
  struct Case {
    Variant value;
    std::uint16_t type;
  };
  const Case cases[] = {
      {Variant(), varEmpty},
      {Variant::Null(), varNull},
      {Variant(7), varInteger},
      {Variant(std::int64_t{1} << 40), varInt64},
      {Variant(4000000000u), varInt64},
      {Variant(true), varBoolean},
      {Variant(1.5), varDouble},
      {Variant::FromDate(45356), varDate},
      {Variant("abc"), varString},
      {Variant(u"abc"), varOleStr},
      {VarArrayCreate({0, 2}), varArray | varVariant},
      {VarArrayCreate({1, 3}, varOleStr), varArray | varOleStr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(VarTypeAsText(c.type));
    EXPECT_EQ(VarType(c.value), c.type);
  }
}

TEST_F(VariantTest, ConversionsToText) {
  struct Case {
    Variant value;
    std::string text;
  };
  const Case cases[] = {
      {Variant(), ""},
      {Variant(-12), "-12"},
      {Variant(true), "True"},
      {Variant(false), "False"},
      {Variant(0.1), "0.1"},
      {Variant(2.5), "2.5"},
      {Variant(1e20), "1E20"},
      {Variant(1.5e-7), "1.5E-7"},
      {Variant(123456789012345678.0), "1.23456789012346E17"},
      {Variant::FromDate(EncodeDate(2024, 3, 5)), "2024/03/05"},
      {Variant::FromDate(EncodeDate(2024, 3, 5) + EncodeTime(9, 8, 7, 0)), "2024/03/05 09:08:07"},
      {Variant(u"中文"), Gb("中文")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value.asString(), c.text);
  }
  EXPECT_EQ(VarToStr(Variant::Null()), "");
  // VarToStr turns Null into empty text, while asString on Null throws a cast error.
  EXPECT_THROW(Variant::Null().asString(), EVariantTypeCastError);
  EXPECT_EQ(Variant(Gb("中文")).asWide(), u"中文");
}

TEST_F(VariantTest, ConversionsToNumbers) {
  // True converts to -1, not 1.
  EXPECT_EQ(Variant(true).asInteger(), -1);
  EXPECT_EQ(Variant().asInteger(), 0);
  EXPECT_EQ(Variant(" 42 ").asInteger(), 42);
  // Surrounding blanks are ignored, and a "$" prefix reads the rest as hexadecimal: "1F" gives 31.
  EXPECT_EQ(Variant("$1F").asInteger(), 31);
  EXPECT_EQ(Variant("2.5").asInteger(), 2);  // half rounds to even
  EXPECT_EQ(Variant(3.5).asInteger(), 4);
  EXPECT_EQ(Variant(-2.5).asInteger(), -2);
  EXPECT_DOUBLE_EQ(Variant("1e3").asDouble(), 1000.0);
  EXPECT_DOUBLE_EQ(Variant(u"-0.25").asDouble(), -0.25);
  EXPECT_EQ(Variant("9223372036854775807").asInt64(), INT64_MAX);

  // Empty text, trailing garbage, a repeated sign or dot, an incomplete exponent or hex prefix,
  // and "inf" or "nan" all raise a cast error, not a zero.
  for (const char* bad : {"", "abc", "12abc", "1.2.3", "inf", "nan", "0x", "--1", "1e"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Variant(bad).asDouble(), EVariantTypeCastError);
  }
  EXPECT_THROW(Variant::Null().asInteger(), EVariantTypeCastError);
  EXPECT_THROW(VarArrayCreate({0, 1}).asInteger(), EVariantTypeCastError);
  // A value that parses but does not fit the target type raises an overflow error instead: 3e9
  // exceeds the 32-bit range, and NaN has no integer value.
  EXPECT_THROW(Variant(3e9).asInteger(), EVariantOverflowError);
  EXPECT_THROW(Variant("99999999999999999999").asInt64(), EVariantOverflowError);
  EXPECT_THROW(Variant(std::nan("")).asInteger(), EVariantOverflowError);
}

TEST_F(VariantTest, ConversionsToBooleanAndDate) {
  // Boolean texts are trimmed and case-insensitive, numbers count as true when nonzero, and words
  // other than true or false, such as "Y", are refused.
  EXPECT_TRUE(Variant(" TRUE ").asBoolean());
  EXPECT_FALSE(Variant("false").asBoolean());
  EXPECT_TRUE(Variant("-1").asBoolean());
  EXPECT_FALSE(Variant(0).asBoolean());
  EXPECT_TRUE(Variant(0.5).asBoolean());
  EXPECT_THROW(Variant("Y").asBoolean(), EVariantTypeCastError);

  EXPECT_DOUBLE_EQ(Variant("2024/03/05").asDate(), EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(Variant("2024-3-5 10:20").asDate(),
                   EncodeDate(2024, 3, 5) + EncodeTime(10, 20, 0, 0));
  EXPECT_DOUBLE_EQ(Variant(45356).asDate(), 45356.0);
  // An impossible date such as February 30 is refused rather than rolled over into March.
  EXPECT_THROW(Variant("2024/02/30").asDate(), EVariantTypeCastError);
}

TEST_F(VariantTest, ArraysKeepTheirBoundsAndDimensions) {
  // Bounds come as low/high pairs, one pair per dimension: {0, 1, 0, 0} is two rows by one column,
  // indexed as grid(row, column).
  Variant grid = VarArrayCreate({0, 1, 0, 0});
  EXPECT_EQ(VarArrayDimCount(grid), 2);
  grid(0, 0) = "srv1";
  grid(1, 0) = 8080;
  VarArrayRedim(grid, 1);  // the last dimension grows, the first column stays
  grid(0, 1) = "srv2";
  grid(1, 1) = 8080;
  EXPECT_EQ(VarArrayHighBound(grid, 2), 1);
  EXPECT_EQ(grid(0, 0), Variant("srv1"));
  EXPECT_EQ(grid(1, 0).asInteger(), 8080);
  EXPECT_EQ(grid(0, 1), Variant("srv2"));

  Variant list = VarArrayCreate({1, 3});
  EXPECT_EQ(VarArrayLowBound(list, 1), 1);
  EXPECT_TRUE(VarIsEmpty(list[1]));
  EXPECT_THROW(list[0], EVariantBadIndexError);
  EXPECT_THROW(list[4], EVariantBadIndexError);
  // Indexing must use exactly as many indices as the array has dimensions, each within its own
  // bounds.
  EXPECT_THROW(list(1, 1), EVariantBadIndexError);
  EXPECT_THROW(Variant(5)[0], EVariantNotAnArrayError);
  EXPECT_THROW(VarArrayHighBound(list, 2), EVariantBadIndexError);
  // A bounds list with an odd count, more than two dimensions or a low bound above its high bound
  // is refused; a high bound one below the low bound is allowed and gives an empty array.
  EXPECT_THROW(VarArrayCreate({0}), EVariantBadIndexError);
  EXPECT_THROW(VarArrayCreate({0, 1, 0, 1, 0, 1}), EVariantBadIndexError);
  EXPECT_THROW(VarArrayCreate({3, 1}), EVariantBadIndexError);

  Variant none = VarArrayCreate({0, -1});  // an empty array is allowed
  EXPECT_EQ(none.array().size(), 0u);
  // An array typed as integers starts with zeros instead of Empty elements.
  EXPECT_EQ(VarArrayCreate({0, 1}, varInteger)[0], Variant(0));
}

// Bounds whose element count no array can hold, and dates no text can show, raise the
// Variant errors; an unsigned number too large for Int64 is an overflow.
TEST_F(VariantTest, EdgesRaiseTheVariantErrors) {
  // Each of these asks for at least 2^31 elements: {INT_MIN, INT_MAX} is 2^32, and 65536 × 65536
  // is 2^32 as well.
  const struct {
    const char* what;
    std::initializer_list<int> bounds;
  } creates[] = {
      {"the whole int range", {INT_MIN, INT_MAX}},
      {"two billion", {0, INT_MAX}},
      {"below zero to the top", {-1, INT_MAX}},
      {"two dimensions", {0, 65535, 0, 65535}},
      {"two whole ranges", {INT_MIN, INT_MAX, INT_MIN, INT_MAX}},
  };
  for (const auto& c : creates) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(VarArrayCreate(c.bounds), EVariantBadIndexError);
  }
  // Redimensioning this list to INT_MAX would need INT_MAX - INT_MIN + 1 = 2^32 elements.
  Variant list = VarArrayCreate({INT_MIN, INT_MIN + 1});
  list[INT_MIN + 1] = "last";
  EXPECT_THROW(VarArrayRedim(list, INT_MAX), EVariantBadIndexError);
  Variant grid = VarArrayCreate({0, 9, 0, 0});
  EXPECT_THROW(VarArrayRedim(grid, INT_MAX), EVariantBadIndexError);
  EXPECT_EQ(list[INT_MIN + 1], Variant("last"));  // a failed redim changes nothing
  EXPECT_EQ(VarArrayHighBound(grid, 2), 0);

  // Only days from -693593 (0001/01/01) to 2958465 (9999/12/31) can print; one day beyond either
  // end, NaN or a huge value raises a cast error.
  for (const double day : {std::nan(""), 1e300, -1e300, 2958466.0, -693594.0}) {
    SCOPED_TRACE(day);
    EXPECT_THROW(Variant::FromDate(day).asString(), EVariantTypeCastError);
  }
  EXPECT_EQ(Variant::FromDate(2958465.0).asString(), "9999/12/31");
  EXPECT_EQ(Variant::FromDate(-693593.0).asString(), "0001/01/01");

  // An unsigned value is accepted only up to INT64_MAX; anything larger throws when the Variant is
  // built.
  EXPECT_EQ(Variant(std::uint64_t{INT64_MAX}).asInt64(), INT64_MAX);
  EXPECT_THROW(Variant(std::uint64_t{INT64_MAX} + 1), EVariantOverflowError);
  EXPECT_THROW(Variant(UINT64_MAX), EVariantOverflowError);
}

// Growing the last dimension row by row keeps every element in place.
TEST_F(VariantTest, RedimensionedGridsKeepTheirCells) {
  // {0, 1, 0, -1} starts with two rows and no columns; the loop adds one column at a time up to
  // 100, then the redim to 49 keeps the first 50 columns and their cells.
  Variant grid = VarArrayCreate({0, 1, 0, -1});
  for (int column = 0; column < 100; ++column) {
    VarArrayRedim(grid, column);
    grid(0, column) = column;
    grid(1, column) = -column;
  }
  VarArrayRedim(grid, 49);
  for (int column = 0; column < 50; ++column) {
    EXPECT_EQ(grid(0, column).asInteger(), column);
    EXPECT_EQ(grid(1, column).asInteger(), -column);
  }
}

TEST_F(VariantTest, CopiesAreDeep) {
  // Copying duplicates the nested arrays as well, so changing the copy's inner element leaves the
  // original alone, and equality compares the nested values.
  Variant job = VarArrayCreate({0, 2});
  job[0] = VarArrayOf({"MVAR52", 3});
  Variant copy = job;
  copy[0][0] = "CHANGED";
  EXPECT_EQ(job[0][0], Variant("MVAR52"));
  EXPECT_EQ(copy[0][0], Variant("CHANGED"));
  EXPECT_FALSE(job == copy);
  copy[0][0] = "MVAR52";
  EXPECT_TRUE(job == copy);
}

TEST_F(VariantTest, EqualityComparesValues) {
  // Numbers compare by value across int, double and boolean (true equals -1), and narrow text
  // equals wide text; text never equals a number, Empty is not Null, and arrays with different
  // bounds differ.
  EXPECT_EQ(Variant(1), Variant(1.0));
  EXPECT_EQ(Variant(true), Variant(-1));
  EXPECT_EQ(Variant("abc"), Variant(u"abc"));
  EXPECT_FALSE(Variant("1") == Variant(1));
  EXPECT_FALSE(Variant() == Variant::Null());
  EXPECT_EQ(Variant::Null(), Variant::Null());
  EXPECT_FALSE(VarArrayCreate({0, 1}) == VarArrayCreate({1, 2}));
}

// TryStrToFloat accepts blanks around the number, a sign, a leading or trailing dot and an
// exponent, and rejects commas, hex, an incomplete exponent and words.
TEST(FloatText, ReadsOnlyWholeDecimalNumbers) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"1", true, 1},         {" +1.5 ", true, 1.5}, {".5", true, 0.5},      {"5.", true, 5},
      {"-1E-2", true, -0.01}, {"", false, 0},        {".", false, 0},        {"1,5", false, 0},
      {"0x10", false, 0},     {"1e+", false, 0},     {"infinity", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double value = 0;
    EXPECT_EQ(TryStrToFloat(c.text, value), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value);
    }
  }
  std::int64_t n = 0;
  // TryStrToInt64 reads hex after a sign and the full range down to INT64_MIN, while one past
  // INT64_MAX, a doubled sign or a bare "$" fails.
  EXPECT_TRUE(TryStrToInt64("-0x10", n));
  EXPECT_EQ(n, -16);
  EXPECT_TRUE(TryStrToInt64("-9223372036854775808", n));
  EXPECT_EQ(n, INT64_MIN);
  EXPECT_FALSE(TryStrToInt64("9223372036854775808", n));
  EXPECT_FALSE(TryStrToInt64("+-1", n));
  EXPECT_FALSE(TryStrToInt64("$", n));
}

}  // namespace
}  // namespace ox
