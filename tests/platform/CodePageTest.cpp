/*
 * Tests the code page conversions against results recorded from Windows' own functions: each row
 * of a table pairs bytes with UTF-16 text for one code page and is checked in the directions its
 * Way allows. Further tests cover lead-byte classification, the system code page that a scoped
 * TestMachine sets, empty answers for unknown code pages, the UTF-8 replacement character, and GB
 * forms of interface texts that must decode back unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "tests/support/TestMachine.h"

namespace ox {
namespace {

// Both rows must round trip; Decode and Encode rows hold mappings that work one way only, such as
// best-fit characters or "?" substitutes.
enum class Way { Both, Decode, Encode };

struct Mapping {
  int codePage;
  Way way;
  std::string bytes;
  std::u16string text;
};

// What Windows' MultiByteToWideChar / WideCharToMultiByte give.
const std::vector<Mapping> kWindowsMappings = {
    {936, Way::Both, "Abc 1~\x1A\x7F", u"Abc 1~\x1A\x7F"},
    {936, Way::Both, "\xD6\xD0\xCE\xC4", u"中文"},
    {936, Way::Both, "\x80", u"€"},
    {936, Way::Both, "\xFF", u"\uF8F5"},
    {936, Way::Both, "\xAA\xA1\xF8\xA1", u"\uE000\uE234"},  // user-defined areas
    {936, Way::Encode, "\xA8\xA4\xA8\xA1", u"Àā"},          // best fit
    {936, Way::Encode, "a??b", u"a\U00020000b"},
    {936, Way::Encode, "?x", u"\xD800x"},  // lone surrogate
    {936, Way::Encode, "?", u"\u0E01"},
    // Half-width arrows and the white circle have no best fit: no control bytes.
    {936, Way::Encode, "?????", u"\uFFE9\uFFEA\uFFEB\uFFEC\uFFEE"},
    {936, Way::Decode, "a\xD6", u"a?"},   // lead byte at the end
    {936, Way::Decode, "\x81 b", u"?b"},  // the "?" takes the space
    {936, Way::Decode, "\xD6\x7F\xD6\xD0", u"?中"},
    {950, Way::Both, "\xA4\xA4\xA4\xE5", u"中文"},
    {950, Way::Both, "\xA3\xE1", u"€"},
    {950, Way::Both, "\x80\xFF", u"\u0080\uF8F8"},
    {950, Way::Both, "\xFA\x40", u"\uE000"},  // user-defined area
    {950, Way::Both, "\xF9\xF9\xA1\x45", u"═‧"},
    {950, Way::Decode, "\xA2\xA4", u"═"},
    {950, Way::Encode, "A", u"À"},
    {950, Way::Encode, "??", u"\U0001F600"},
    {950, Way::Decode, "\xA4", u"?"},
    {950, Way::Decode, "\xA4\x20\xA4\xA4", u"?中"},
    {950, Way::Decode, "\x81\x80", u"?"},  // a trail byte with no character
    {437, Way::Both, "\x01\x1A\x1C\x7F", u"\x01\x1A\x1C\x7F"},
    {437, Way::Both, "\x80\x82\xE1\xB0\xFF", u"Çéß░\u00A0"},
    {437, Way::Encode, "a?", u"a中"},
    {437, Way::Encode, "??", u"\U00020000"},
    {932, Way::Both, "\x1A\x1C\x7F\x82\xA0", u"\x1A\x1C\x7Fあ"},
};

TEST(CodePageTest, ConvertsAsWindowsDoes) {
  for (const Mapping& m : kWindowsMappings) {
    // The trace prints the code page and the bytes, so a failing row can be found in the table.
    SCOPED_TRACE(testing::Message() << m.codePage << " " << testing::PrintToString(m.bytes));
    if (m.way != Way::Encode) {
      EXPECT_EQ(MultiByteToWide(m.codePage, m.bytes), m.text);
    }
    if (m.way != Way::Decode) {
      EXPECT_EQ(WideToMultiByte(m.codePage, m.text), m.bytes);
    }
  }
}

// Each call starts afresh: a lead byte left dangling at the end of one call is not joined with the
// first byte of the next call, so each of the two halves alone gives "?".
TEST(CodePageTest, NoStateCarriesOverBetweenCalls) {
  EXPECT_EQ(MultiByteToWide(936, "\xD6"), u"?");
  EXPECT_EQ(MultiByteToWide(936, "\xD0"), u"?");
  EXPECT_EQ(MultiByteToWide(936, "\xD6\xD0"), u"中");
}

TEST(CodePageTest, LeadBytes) {
  // All 256 byte values are checked; the single-byte code pages and 65001 must report no lead
  // bytes at all.
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const auto b = static_cast<unsigned char>(byte);
    const bool chinese = byte >= 0x81 && byte <= 0xFE;
    EXPECT_EQ(IsDBCSLeadByteEx(936, b), chinese);
    EXPECT_EQ(IsDBCSLeadByteEx(950, b), chinese);
    EXPECT_EQ(IsDBCSLeadByteEx(932, b),
              (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
    EXPECT_FALSE(IsDBCSLeadByteEx(437, b));
    EXPECT_FALSE(IsDBCSLeadByteEx(1252, b));
    EXPECT_FALSE(IsDBCSLeadByteEx(65001, b));
  }
}

TEST(CodePageTest, SystemCodePageIsTheMachines) {
  {
    // TestMachine sets the system code page only for its own scope, so when this block ends the
    // 1252 machine below takes over.
    test::TestMachine machine(950);
    EXPECT_TRUE(IsDBCSLeadByte(0xA4));
    EXPECT_EQ(AnsiToUtf8("\xA4\xA4"), "中");
    EXPECT_EQ(Utf8ToAnsi("中"), "\xA4\xA4");
    EXPECT_EQ(MultiByteToWide(0, "\xA4\xA4"), u"中");
    EXPECT_EQ(Gb("中"), "\xD6\xD0");  // GB whatever the machine
  }
  test::TestMachine machine(1252);
  EXPECT_FALSE(IsDBCSLeadByte(0xA4));
  EXPECT_EQ(AnsiToUtf8("\xE9\x80"), "é€");
  // A code page passed explicitly overrides the machine's, so 950 text still decodes on a 1252
  // machine.
  EXPECT_EQ(AnsiToUtf8("\xA4\xA4", 950), "中");
}

TEST(CodePageTest, UnknownCodePages) {
  for (int codePage : {936, 950, 437, 1252, 932, 65001})
    EXPECT_TRUE(IsValidCodePage(codePage));
  for (int codePage : {12345, -1, 0, 1200}) {
    SCOPED_TRACE(codePage);
    EXPECT_FALSE(IsValidCodePage(codePage));
    // IsValidCodePage rejects 0, yet the conversions read 0 as the system code page, so the
    // empty-answer checks skip it.
    if (codePage == 0) continue;  // 0 is the system code page in the conversions
    // An unknown code page yields empty results rather than an exception.
    EXPECT_EQ(MultiByteToWide(codePage, "abc"), u"");
    EXPECT_EQ(WideToMultiByte(codePage, u"abc"), "");
    EXPECT_FALSE(IsDBCSLeadByteEx(codePage, 0xA4));
  }
}

TEST(CodePageTest, Utf8NeverFails) {
  // Each bad UTF-8 sequence becomes one U+FFFD: the stray byte between "a" and "b", and the
  // truncated sequence at the end of the next string.
  EXPECT_EQ(Utf8ToWide("a\xFF"
                       "b"),
            u"a\uFFFDb");
  EXPECT_EQ(Utf8ToWide("a\xE4\xB8"), u"a\uFFFD");
  EXPECT_EQ(WideToUtf8(u"a\xD800"), "a\xEF\xBF\xBD");
  EXPECT_EQ(WideToUtf8(Utf8ToWide("中文𠀀")), "中文𠀀");
  EXPECT_EQ(MultiByteToWide(65001, "\xE4\xB8\xAD\xFF"), u"中\uFFFD");
}

TEST(CodePageTest, SystemTextsRoundTripThroughGb) {
  EXPECT_EQ(Gb("确定"), "\xC8\xB7\xB6\xA8");
  for (const char* text :
       {"商品分类方式一", "[您现在运行的是Exe版本!]", "web报表网址配置不正确或无法访问！",
        "不能同時有兩個 F2Button 指到同一個 Edit.", "中断(&A)", "Inv.Cate.1"}) {
    SCOPED_TRACE(text);
    // A "?" in the GB form would mean a character with no mapping; decoding the bytes with 936
    // must give back the original UTF-8 text.
    const std::string gb = Gb(text);
    EXPECT_EQ(gb.find('?'), std::string::npos);
    EXPECT_EQ(AnsiToUtf8(gb, 936), text);
  }
}

}  // namespace
}  // namespace ox
