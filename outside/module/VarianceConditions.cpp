/*
 * Reads a job variant into VarianceConditions. ReadConditions accepts only a 0-based
 * one-dimensional array with high bound 11 or 6, and the bound picks where each field sits. The
 * field at index 5 or 3 is an array of form values read from index 1. At answers Empty for any
 * missing index, so a short array gives empty texts and checks on those texts throw their own
 * errors. Narrow texts are decoded with the job's code page, or with this machine's when there is
 * none.
 */
#include "outside/module/VarianceConditions.h"

#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"

namespace ox::module {

namespace {

// One-byte marks that the first element of the order condition is compared against.
const std::string kRangeMark(1, '\x04');
const std::string kListMark(1, '\x05');

// True only for a one-dimensional array whose bounds contain the index.
bool HasIndex(const Variant& array, int index) {
  return array.isArray() && array.array().dimCount() == 1 && index >= array.array().bounds(1).low &&
         index <= array.array().bounds(1).high;
}

// Element `index` of a one-dimensional array; Empty when there is none.
Variant At(const Variant& array, int index) {
  return HasIndex(array, index) ? array[index] : Variant();
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // Only spaces are trimmed, so "  A1 " becomes "A1" while tabs stay.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A text of the job in UTF-8: wide texts as they are, narrow ones from the client's code
// page (0: this machine's).
std::string Utf8Of(const Variant& value, int codePage) {
  if (const std::u16string* wide = value.wideText()) return WideToUtf8(*wide);
  if (value.isNarrowText()) return AnsiToUtf8(VarToStr(value), codePage);
  // Values that are not text are converted through VarToStr.
  return VarToStr(value);
}

int CodePageOf(const Variant& value) {
  const std::string text = VarToStr(value);
  // At most five digits are accepted, so stoi cannot overflow. Anything else, or an invalid code
  // page, answers 0.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  const int codePage = std::stoi(text);
  return IsValidCodePage(codePage) ? codePage : 0;
}

PrintBlock BlockOf(const Variant& value, int codePage) {
  PrintBlock block;
  if (!value.isArray()) return block;
  // Elements are read from the low bound: low+1 is the every-page flag, low+2 the code and
  // low+3..low+5 the three lines. The element at low itself is not read.
  const int low = value.array().bounds(1).low;
  const Variant everyPage = At(value, low + 1);
  // Only a numeric element can set the flag. A text element leaves it false.
  block.everyPage = everyPage.isNumeric() && everyPage.asBoolean();
  block.code = Utf8Of(At(value, low + 2), codePage);
  for (int i = 0; i < 3; ++i)
    block.lines[i] = Utf8Of(At(value, low + 3 + i), codePage);
  return block;
}

void ReadOrders(const Variant& value, VarianceConditions& c) {
  if (!value.isArray() || value.array().dimCount() != 1) throw Exception("工单条件不正确");
  const int low = value.array().bounds(1).low;
  const int high = value.array().bounds(1).high;
  const std::string mark = VarToStr(value[low]);
  // For a range, elements low+1 and low+2 give the begin and final keys.
  if (mark == kRangeMark) {
    c.rangeBegin = ParseOrderKey(VarToStr(At(value, low + 1)));
    c.rangeFinal = ParseOrderKey(VarToStr(At(value, low + 2)));
    return;
  }
  if (mark != kListMark) throw Exception("工单条件不正确");
  c.orderList = true;
  // Each list row is either an array whose first element is the caption or the caption itself. A
  // key whose part after the dash is empty is skipped.
  for (int r = low + 1; r <= high; ++r) {
    const Variant row = value[r];
    const Variant caption = row.isArray() ? At(row, row.array().bounds(1).low) : row;
    const OrderKey key = ParseOrderKey(VarToStr(caption));
    if (!key.second.empty()) c.orders.push_back(key);
  }
}

bool IsYearMonth(const std::string& text) {
  if (text.size() != 6) return false;
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  // The digits are already checked, so only the month is tested: "202412" passes and "202413"
  // fails. The year is not range-checked.
  const int month = std::stoi(text.substr(4));
  return month >= 1 && month <= 12;
}

}  // namespace

OrderKey ParseOrderKey(const std::string& text) {
  const auto dash = text.find('-');
  // "0001" gives {"", "0001"}. Only the first dash splits, so "A-B-C" gives {"A", "B-C"}.
  if (dash == std::string::npos) return {std::string(), Trimmed(text)};
  return {Trimmed(text.substr(0, dash)), Trimmed(text.substr(dash + 1))};
}

std::string YearMonthOf(const std::string& text, const DateSettings& layout) {
  // The text is normalised first, and only a six-digit result with a valid month is accepted.
  const std::string yearMonth = NormalizeYearMonth(text, layout);
  if (!IsYearMonth(yearMonth)) throw Exception("年月不正确：" + text);
  return yearMonth;
}

VarianceConditions ReadConditions(const Variant& job) {
  if (!job.isArray() || job.array().dimCount() != 1 || job.array().bounds(1).low != 0)
    throw Exception("作业参数不正确");
  const int high = job.array().bounds(1).high;
  if (high != 11 && high != 6) throw Exception("作业参数不正确");
  // With 12 elements: request 0, company 2, values 5, report ID 8, code page 11. With 7 elements:
  // request 0, company 1, values 3, report ID 5, and this machine's code page.
  const bool byKind = high == 11;
  VarianceConditions c;
  c.requestNo = VarToStr(job[0]);
  c.reportID = VarToStr(job[byKind ? 8 : 5]);
  const int codePage = byKind ? CodePageOf(job[11]) : 0;
  c.company = Utf8Of(job[byKind ? 2 : 1], codePage);
  const Variant values = job[byKind ? 5 : 3];
  if (!values.isArray() || values.array().dimCount() != 1) throw Exception("作业参数不正确");
  // The year and month text is stored as given. YearMonthOf is a separate step that validates it.
  c.yearMonth = VarToStr(At(values, 1));
  ReadOrders(At(values, 2), c);
  c.lookupMode = UpperAscii(VarToStr(At(values, 3)));
  // The value is uppercased first, so "a" and "b" are accepted.
  if (c.lookupMode != "A" && c.lookupMode != "B") throw Exception("查询方式不正确");
  // Only "Y" or "y" separates material, labour and overhead.
  c.apart = UpperAscii(VarToStr(At(values, 4))) == "Y";
  c.signIn = BlockOf(At(values, 5), codePage);
  c.note = BlockOf(At(values, 6), codePage);
  const Variant dateType = At(values, 7);
  // The date type is the element after a date-type array's low bound. A value that is not an array
  // leaves it empty.
  if (dateType.isArray())
    c.dateType = Utf8Of(At(dateType, dateType.array().bounds(1).low + 1), codePage);
  return c;
}

}  // namespace ox::module
