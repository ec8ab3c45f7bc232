/*
 * Implements Variant conversions, equality and arrays. Numeric conversions end in NumberOf, which
 * turns every numeric kind, and any text that reads as a number, into a double, and raises the
 * cast error otherwise. asInt64, asBoolean and asDate first try their exact kind and a text
 * reading of their own. Narrow and wide texts convert to each other through the code page GetACP
 * reports. A VarArray keeps a flat vector in column order and finds elements from its bounds;
 * creation and redim cap the element count and turn allocation failure into a Variant error.
 */
#include "platform/Variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"

namespace ox {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// True when the whole text is a decimal number: sign, digits with an optional
// fraction, optional exponent.
bool IsDecimalNumber(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i]))
    ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i]))
      ++i, ++digits;
  }
  // Digits count across the whole part and the fraction, so ".5" and "5." pass while "." and "+"
  // fail.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i]))
      ++i, ++exponentDigits;
    // An exponent needs digits: "1e" fails, "1e-5" passes.
    if (exponentDigits == 0) return false;
  }
  // Anything left over fails the whole text, as in "1.5x".
  return i == text.size();
}

// The zero value that new array elements start as. Small integer codes hold a 32-bit integer, and
// Single and Currency hold a double. Codes not listed, varVariant among them, give Empty.
Variant EmptyElementOf(std::uint16_t elementType) {
  switch (elementType) {
    case varSmallint:
    case varInteger:
    case varByte:
      return Variant(0);
    case varInt64:
      return Variant(std::int64_t{0});
    case varSingle:
    case varDouble:
    case varCurrency:
      return Variant(0.0);
    case varDate:
      return Variant::FromDate(0);
    case varBoolean:
      return Variant(false);
    case varOleStr:
      return Variant(std::u16string());
    case varString:
      return Variant(std::string());
    default:
      return Variant();
  }
}

[[noreturn]] void BadIndex() {
  throw EVariantBadIndexError("Variant or safe array index out of bounds");
}

[[noreturn]] void CreateError() {
  throw EVariantBadIndexError("Error creating variant or safe array");
}

// The elements of one dimension, counted wide so that no bounds overflow; -1 when the
// high bound lies below low - 1.
std::int64_t CountOf(int low, int high) {
  // Example: low 1 and high 0 give 0, an allowed empty dimension, while high -1 gives -1. Working
  // in 64 bits keeps low INT_MIN, high INT_MAX from overflowing.
  const std::int64_t count = std::int64_t{high} - low + 1;
  return count < 0 ? -1 : count;
}

// `count` elements of `type`, or the Variant error when no array may hold that many.
std::vector<Variant> ElementsOf(std::int64_t count, std::uint16_t type) {
  // The cap is checked before the vector is built, so a huge count never reaches the allocator.
  if (count > kMaxVarArrayElements) CreateError();
  try {
    return std::vector<Variant>(static_cast<std::size_t>(count), EmptyElementOf(type));
  } catch (const std::bad_alloc&) {
    CreateError();
  }
}

}  // namespace

// ---- Variant ---------------------------------------------------------------

Variant::ArrayBox::ArrayBox(VarArray&& a) : array(std::make_unique<VarArray>(std::move(a))) {}
// Copying the box copies the whole array, which is what makes Variants values: changing a copy's
// elements never touches the original.
Variant::ArrayBox::ArrayBox(const ArrayBox& other)
    : array(std::make_unique<VarArray>(*other.array)) {}
Variant::ArrayBox& Variant::ArrayBox::operator=(const ArrayBox& other) {
  // The new array is built before the old one is released, so a copy that throws leaves this box
  // unchanged.
  if (this != &other) array = std::make_unique<VarArray>(*other.array);
  return *this;
}
// Defined here, where VarArray is complete, because unique_ptr needs the full type to delete it.
Variant::ArrayBox::~ArrayBox() = default;

Variant::Variant(VarArray array) : value_(ArrayBox(std::move(array))) {}

Variant Variant::FromDate(TDateTime value) {
  Variant v;
  v.value_ = DateValue{value};
  return v;
}

std::uint16_t Variant::type() const {
  switch (value_.index()) {
    case kEmpty:
      return varEmpty;
    case kNull:
      return varNull;
    case kInt32:
      return varInteger;
    case kInt64:
      return varInt64;
    case kBool:
      return varBoolean;
    case kDouble:
      return varDouble;
    case kDate:
      return varDate;
    case kNarrow:
      return varString;
    case kWide:
      return varOleStr;
    case kObject:
      return varDispatch;
    default:
      // Only the array kind gets here: the flag is combined with the element type, so an array of
      // varVariant reports 0x200C.
      return static_cast<std::uint16_t>(varArray | array().elementType());
  }
}

bool Variant::isNumeric() const {
  const auto i = value_.index();
  // A boolean counts as a number (true is -1) but a date does not; operator== checks dates on its
  // own.
  return i == kInt32 || i == kInt64 || i == kBool || i == kDouble;
}

void Variant::UnsignedOverflow() {
  throw EVariantOverflowError(
      "Overflow while converting variant of type (UInt64) into type (Int64)");
}

void Variant::CastError(std::uint16_t wanted) const {
  throw EVariantTypeCastError("Could not convert variant of type (" + VarTypeAsText(type()) +
                              ") into type (" + VarTypeAsText(wanted) + ")");
}

// The value as a double, for the numeric conversions; `wanted` names the target
// type in the error.
double Variant::NumberOf(std::uint16_t wanted) const {
  switch (value_.index()) {
    case kEmpty:
      return 0;
    case kInt32:
      return std::get<std::int32_t>(value_);
    case kInt64:
      return static_cast<double>(std::get<std::int64_t>(value_));
    case kBool:
      return std::get<bool>(value_) ? -1 : 0;
    case kDouble:
      return std::get<double>(value_);
    case kDate:
      return std::get<DateValue>(value_).value;
    case kNarrow:
    case kWide: {
      const std::string text = asString();
      std::int64_t whole = 0;
      // The integer reading comes first so that hexadecimal texts, which TryStrToFloat refuses,
      // convert too: "$1F" gives 31.
      if (TryStrToInt64(text, whole)) return static_cast<double>(whole);
      double number = 0;
      if (TryStrToFloat(text, number)) return number;
      break;
    }
    default:
      break;
  }
  // Null, objects, arrays and texts that are no number end here.
  CastError(wanted);
}

std::int64_t Variant::asInt64() const {
  // Int64 values and integer texts skip the double, so "9223372036854775807" keeps all its digits.
  if (const auto* n = std::get_if<std::int64_t>(&value_)) return *n;
  if (isText()) {
    std::int64_t whole = 0;
    if (TryStrToInt64(asString(), whole)) return whole;
  }
  // nearbyint rounds by the current mode, by default half to even: 2.5 gives 2 and 3.5 gives 4.
  // 2^63 itself is out of range, and a NaN fails both comparisons, so it raises the overflow error
  // as well.
  const double number = std::nearbyint(NumberOf(varInt64));
  if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0))
    throw EVariantOverflowError("Overflow while converting variant of type (" +
                                VarTypeAsText(type()) + ") into type (Int64)");
  return static_cast<std::int64_t>(number);
}

std::int32_t Variant::asInteger() const {
  if (const auto* n = std::get_if<std::int32_t>(&value_)) return *n;
  // Going through asInt64 gives texts, booleans and doubles the same rounding; then 2147483648
  // raises overflow, and true gives -1.
  const std::int64_t wide = asInt64();
  if (wide < std::numeric_limits<std::int32_t>::min() ||
      wide > std::numeric_limits<std::int32_t>::max())
    throw EVariantOverflowError("Overflow while converting variant of type (" +
                                VarTypeAsText(type()) + ") into type (Integer)");
  return static_cast<std::int32_t>(wide);
}

double Variant::asDouble() const {
  return NumberOf(varDouble);
}

bool Variant::asBoolean() const {
  if (const auto* b = std::get_if<bool>(&value_)) return *b;
  if (isText()) {
    const std::string text = asString();
    // "true" and "false" match ignoring ASCII case and surrounding blanks. Other texts go through
    // NumberOf, so "0" is false, "2" is true and "yes" raises the cast error.
    if (SameTextAscii(TrimBlanks(text), "true")) return true;
    if (SameTextAscii(TrimBlanks(text), "false")) return false;
  }
  return NumberOf(varBoolean) != 0;
}

TDateTime Variant::asDate() const {
  if (const auto* d = std::get_if<DateValue>(&value_)) return d->value;
  if (isText()) {
    TDateTime date = 0;
    // A text that reads as a date-time wins; otherwise a number text such as "45000.5" is taken as
    // a day count.
    if (TryStrToDateTime(asString(), date)) return date;
  }
  return NumberOf(varDate);
}

std::string Variant::asString() const {
  switch (value_.index()) {
    case kEmpty:
      return {};
    case kInt32:
      return std::to_string(std::get<std::int32_t>(value_));
    case kInt64:
      return std::to_string(std::get<std::int64_t>(value_));
    case kBool:
      // A boolean writes "True" or "False", although its number is -1.
      return std::get<bool>(value_) ? "True" : "False";
    case kDouble:
      return FloatToStr(std::get<double>(value_));
    case kDate: {
      // Days outside 0001-01-01 .. 9999-12-31 (or no number) are no date to write.
      const TDateTime date = std::get<DateValue>(value_).value;
      if (DecodeDate(date).year == 0) CastError(varString);
      return DateTimeToStr(date);
    }
    case kNarrow:
      return std::get<std::string>(value_);
    case kWide:
      // Wide text becomes bytes of the system code page, and characters without a mapping become
      // "?".
      return WideToMultiByte(GetACP(), std::get<std::u16string>(value_));
    default:
      // Null, objects and arrays have no text.
      CastError(varString);
  }
}

std::u16string Variant::asWide() const {
  if (const auto* wide = wideText()) return *wide;
  return MultiByteToWide(GetACP(), asString());
}

DispatchPtr Variant::asObject() const {
  // Empty gives no object; Null, numbers and texts raise.
  if (isEmpty()) return nullptr;
  if (const auto* object = std::get_if<DispatchPtr>(&value_)) return *object;
  CastError(varDispatch);
}

VarArray& Variant::array() {
  if (auto* box = std::get_if<ArrayBox>(&value_)) return *box->array;
  throw EVariantNotAnArrayError("Variant is not an array");
}

const VarArray& Variant::array() const {
  if (const auto* box = std::get_if<ArrayBox>(&value_)) return *box->array;
  throw EVariantNotAnArrayError("Variant is not an array");
}

Variant& Variant::operator[](int index) {
  return array().at(index);
}
const Variant& Variant::operator[](int index) const {
  return array().at(index);
}
Variant& Variant::operator()(int row, int column) {
  return array().at(row, column);
}
const Variant& Variant::operator()(int row, int column) const {
  return array().at(row, column);
}

bool operator==(const Variant& a, const Variant& b) {
  // Numbers and dates compare as doubles, so Variant(1) equals Variant(1.0) and Variant(true)
  // equals Variant(-1). A number never equals a text, not even "1".
  if (a.isNumeric() || a.value_.index() == Variant::kDate)
    return (b.isNumeric() || b.value_.index() == Variant::kDate) &&
           a.NumberOf(varDouble) == b.NumberOf(varDouble);
  if (a.isText()) {
    if (!b.isText()) return false;
    // Two narrow texts compare byte for byte; any mix with a wide text compares after decoding the
    // narrow side through the system code page.
    if (a.isNarrowText() && b.isNarrowText()) return *a.narrowText() == *b.narrowText();
    return a.asWide() == b.asWide();
  }
  if (a.value_.index() != b.value_.index()) return false;
  // Arrays compare bounds, element type and elements through VarArray's defaulted equality.
  if (a.isArray()) return a.array() == b.array();
  // Objects are equal only when both hold the same pointer.
  if (a.isObject()) return std::get<DispatchPtr>(a.value_) == std::get<DispatchPtr>(b.value_);
  return true;  // Empty or Null on both sides
}

// ---- VarArray --------------------------------------------------------------

VarArray::VarArray(std::vector<VarBounds> bounds, std::uint16_t elementType)
    : bounds_(std::move(bounds)), elementType_(elementType) {
  if (bounds_.empty() || bounds_.size() > 2) CreateError();
  std::int64_t count = 1;
  for (const VarBounds& b : bounds_) {
    const std::int64_t n = CountOf(b.low, b.high);
    if (n < 0) CreateError();
    // Checking after each product keeps it small: a running count of at most 2^27 times one
    // dimension's count of at most 2^32 fits easily in 64 bits.
    count *= n;
    if (count > kMaxVarArrayElements) CreateError();
  }
  elements_ = ElementsOf(count, elementType);
}

const VarBounds& VarArray::bounds(int dim) const {
  if (dim < 1 || dim > dimCount()) throw EVariantBadIndexError("Invalid variant array dimension");
  return bounds_[static_cast<std::size_t>(dim - 1)];
}

std::size_t VarArray::offset(int index) const {
  // A one-index access on a two-dimensional array raises the index error, not a dimension error.
  if (bounds_.size() != 1 || index < bounds_[0].low || index > bounds_[0].high) BadIndex();
  return static_cast<std::size_t>(index - bounds_[0].low);
}

std::size_t VarArray::offset(int row, int column) const {
  if (bounds_.size() != 2 || row < bounds_[0].low || row > bounds_[0].high ||
      column < bounds_[1].low || column > bounds_[1].high)
    BadIndex();
  // Column order: with rows 1..3 and columns 0..1, (2, 1) lies at 1 * 3 + 1 = 4.
  return static_cast<std::size_t>(column - bounds_[1].low) *
             static_cast<std::size_t>(bounds_[0].count()) +
         static_cast<std::size_t>(row - bounds_[0].low);
}

std::size_t VarArray::rowOrderOffset(std::size_t i) const {
  // The size check also makes every index into an empty array raise.
  if (i >= elements_.size()) BadIndex();
  if (bounds_.size() == 1) return i;
  const auto rows = static_cast<std::size_t>(bounds_[0].count());
  const auto columns = static_cast<std::size_t>(bounds_[1].count());
  // Row-order position i is row i / columns, column i % columns. With 3 rows and 2 columns, i = 3
  // is row 1, column 1, stored at 1 * 3 + 1 = 4.
  return i % columns * rows + i / columns;
}

Variant& VarArray::inRowOrder(std::size_t i) {
  return elements_[rowOrderOffset(i)];
}
const Variant& VarArray::inRowOrder(std::size_t i) const {
  return elements_[rowOrderOffset(i)];
}

Variant& VarArray::at(int index) {
  return elements_[offset(index)];
}
const Variant& VarArray::at(int index) const {
  return elements_[offset(index)];
}
Variant& VarArray::at(int row, int column) {
  return elements_[offset(row, column)];
}
const Variant& VarArray::at(int row, int column) const {
  return elements_[offset(row, column)];
}

void VarArray::redim(int highBound) {
  VarBounds& last = bounds_.back();
  const std::int64_t columns = CountOf(last.low, highBound);
  // A high bound of low - 1 is allowed and empties the array.
  if (columns < 0) BadIndex();
  // The last dimension is the outermost in storage: its elements come and go at the end.
  const std::int64_t rows = bounds_.size() == 1 ? 1 : bounds_[0].count();
  // For one dimension rows is 1; with two, the row count is at most the cap, so the product cannot
  // overflow 64 bits.
  if (rows * columns > kMaxVarArrayElements) CreateError();
  try {
    // Since the last dimension is outermost, resizing keeps every element in its place: going from
    // 3 x 2 to 3 x 4 appends six zero values of the element type.
    elements_.resize(static_cast<std::size_t>(rows * columns), EmptyElementOf(elementType_));
  } catch (const std::bad_alloc&) {
    CreateError();
  }
  // The bound changes only after the resize succeeds, so a refused or failed growth leaves the
  // array as it was.
  last.high = highBound;
}

// ---- free functions --------------------------------------------------------

Variant VarArrayCreate(std::initializer_list<int> bounds, std::uint16_t elementType) {
  // Bounds come in low, high pairs: {0, 9} makes one dimension, {1, 3, 1, 2} makes two.
  if (bounds.size() != 2 && bounds.size() != 4) CreateError();
  std::vector<VarBounds> dims;
  for (auto it = bounds.begin(); it != bounds.end(); it += 2)
    dims.push_back({*it, *(it + 1)});
  return Variant(VarArray(std::move(dims), elementType));
}

Variant VarArrayOf(std::initializer_list<Variant> values) {
  // An empty list gives bounds 0..-1, an empty array. The Empty elements are then overwritten in
  // order by the values.
  VarArray array({{0, static_cast<int>(values.size()) - 1}}, varVariant);
  std::copy(values.begin(), values.end(), array.elements().begin());
  return Variant(std::move(array));
}

int VarArrayDimCount(const Variant& v) {
  // Non-arrays give 0 here, while the bound functions below raise for them.
  return v.isArray() ? v.array().dimCount() : 0;
}
int VarArrayLowBound(const Variant& v, int dim) {
  return v.array().bounds(dim).low;
}
int VarArrayHighBound(const Variant& v, int dim) {
  return v.array().bounds(dim).high;
}
void VarArrayRedim(Variant& v, int highBound) {
  v.array().redim(highBound);
}

std::string VarToStr(const Variant& v) {
  // Everything other than Null goes through asString, along with its errors.
  return v.isNull() ? std::string() : v.asString();
}

std::string VarTypeAsText(std::uint16_t type) {
  // The array flag is stripped and the rest named: 0x2003 gives "Array Integer".
  if (type & varArray) return "Array " + VarTypeAsText(type & varTypeMask);
  switch (type) {
    case varEmpty:
      return "Empty";
    case varNull:
      return "Null";
    case varSmallint:
      return "Smallint";
    case varInteger:
      return "Integer";
    case varSingle:
      return "Single";
    case varDouble:
      return "Double";
    case varCurrency:
      return "Currency";
    case varDate:
      return "Date";
    case varOleStr:
      return "OleStr";
    case varDispatch:
      return "Dispatch";
    case varError:
      return "Error";
    case varBoolean:
      return "Boolean";
    case varVariant:
      return "Variant";
    case varUnknown:
      return "Unknown";
    case varByte:
      return "Byte";
    case varInt64:
      return "Int64";
    case varString:
      return "String";
    default:
      return "Unknown";
  }
}

std::string FloatToStr(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buffer[32];
  // %.15G keeps 15 significant digits, drops trailing zeros and switches to exponent form for
  // exponents below -4 or of 15 and above: 0.1 + 0.2 gives "0.3", 1e20 gives "1E+20".
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  std::string text = buffer;
  // "1.5E-07" is written "1.5E-7", "1E+20" is written "1E20".
  const std::size_t e = text.find('E');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  // %G always writes a sign after the E, so text[e + 1] is that sign and the exponent digits start
  // at e + 2.
  const bool negative = text[e + 1] == '-';
  std::size_t digits = e + 2;
  // Leading zeros of the exponent are skipped, but the last digit is always kept.
  while (digits + 1 < text.size() && text[digits] == '0')
    ++digits;
  return mantissa + (negative ? "E-" : "E") + text.substr(digits);
}

bool TryStrToFloat(std::string_view text, double& out) {
  text = TrimBlanks(text);
  if (!IsDecimalNumber(text)) return false;
  // from_chars takes no leading '+', so the sign is removed after the text has passed the check.
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // A value out of double range, such as "1e400", gives false and leaves out unchanged.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  out = value;
  return true;
}

bool TryStrToInt64(std::string_view text, std::int64_t& out) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // A second sign, as in "--5" or "$-1", is refused.
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  std::uint64_t magnitude = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  // The negative limit is one larger, so "-9223372036854775808" fits while "9223372036854775808"
  // fails.
  const std::uint64_t limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
  if (magnitude > limit) return false;
  // Negating in unsigned arithmetic and converting gives the two's complement value, including
  // INT64_MIN for the largest magnitude.
  out = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

}  // namespace ox
