/*
 * Turns Variants into MessagePack bytes and back. Encoding walks the Variant recursively through
 * Pack, which writes through a packer into one buffer and, for doubles, appends raw bytes to that
 * same buffer; ListWriter uses the same Pack to stream lists. Decoding runs the MessagePack parser
 * with Builder as its visitor. Builder keeps a stack of open arrays, reads each array's integer
 * header before its elements and counts values against WireLimits. Any shape the encoder never
 * writes fails with EWireError.
 */
#include "net/WireCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <msgpack.hpp>
#include <optional>
#include <vector>

namespace ox::net {

namespace {

// These are the extension type codes on the wire; the readers check the data size that goes with
// each.
enum ExtType : std::int8_t { kExtNull = 1, kExtInt64 = 2, kExtDate = 3, kExtWide = 4 };

using Packer = msgpack::packer<msgpack::sbuffer>;

// Writes the most significant byte first: 0x0102 becomes 00 00 00 00 00 00 01 02.
void PutBigEndian(std::array<char, 8>& out, std::uint64_t bits) {
  for (int i = 7; i >= 0; --i) {
    out[static_cast<std::size_t>(i)] = static_cast<char>(bits & 0xFF);
    bits >>= 8;
  }
}

std::uint64_t GetBigEndian(const char* data) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i)
    bits = (bits << 8) | static_cast<unsigned char>(data[i]);
  return bits;
}

void PackExt(Packer& pk, ExtType type, const char* data, std::size_t size) {
  pk.pack_ext(size, type);
  pk.pack_ext_body(data, size);
}

void PackExt64(Packer& pk, ExtType type, std::uint64_t bits) {
  std::array<char, 8> bytes{};
  PutBigEndian(bytes, bits);
  PackExt(pk, type, bytes.data(), bytes.size());
}

// A float 64 always: the packer's own pack_double writes whole numbers as integers.
void PackDouble(msgpack::sbuffer& out, double value) {
  // 0xcb is MessagePack's float 64 marker. Writing into the same sbuffer the packer appends to
  // keeps these bytes in sequence with its output.
  std::array<char, 9> bytes{};
  bytes[0] = static_cast<char>(0xcb);
  std::array<char, 8> bits{};
  PutBigEndian(bits, std::bit_cast<std::uint64_t>(value));
  std::copy(bits.begin(), bits.end(), bytes.begin() + 1);
  out.write(bytes.data(), bytes.size());
}

// Writes the low byte of each unit first: u'A' becomes 41 00, so the byte count is always even.
void PackWide(Packer& pk, const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  PackExt(pk, kExtWide, bytes.data(), bytes.size());
}

void Pack(Packer& pk, msgpack::sbuffer& out, const Variant& v);

void PackArray(Packer& pk, msgpack::sbuffer& out, const VarArray& array) {
  const auto dims = static_cast<std::size_t>(array.dimCount());
  // The element count is 2 header integers, plus a low/high pair per dimension, plus the elements.
  // A 2-D array [0..1][1..3] gives 2 + 4 + 6 = 12.
  pk.pack_array(static_cast<std::uint32_t>(2 + 2 * dims + array.size()));
  pk.pack_uint16(array.elementType());
  pk.pack_uint8(static_cast<std::uint8_t>(dims));
  for (int d = 1; d <= array.dimCount(); ++d) {
    pk.pack_int32(array.bounds(d).low);
    pk.pack_int32(array.bounds(d).high);
  }
  for (std::size_t i = 0; i < array.size(); ++i)
    Pack(pk, out, array.inRowOrder(i));
}

void Pack(Packer& pk, msgpack::sbuffer& out, const Variant& v) {
  const std::uint16_t type = v.type();
  // Arrays and texts are tested before the type switch, so the switch sees only the remaining
  // types; any type not listed there is refused.
  if (v.isArray()) return PackArray(pk, out, v.array());
  if (const std::string* narrow = v.narrowText()) {
    pk.pack_bin(static_cast<std::uint32_t>(narrow->size()));
    pk.pack_bin_body(narrow->data(), static_cast<std::uint32_t>(narrow->size()));
    return;
  }
  if (const std::u16string* wide = v.wideText()) return PackWide(pk, *wide);
  switch (type) {
    case varEmpty:
      pk.pack_nil();
      return;
    case varNull:
      PackExt(pk, kExtNull, nullptr, 0);
      return;
    case varInteger:
      pk.pack_int32(v.asInteger());
      return;
    case varInt64:
      PackExt64(pk, kExtInt64, static_cast<std::uint64_t>(v.asInt64()));
      return;
    case varBoolean:
      v.asBoolean() ? pk.pack_true() : pk.pack_false();
      return;
    case varDouble:
      PackDouble(out, v.asDouble());
      return;
    case varDate:
      PackExt64(pk, kExtDate, std::bit_cast<std::uint64_t>(v.asDate()));
      return;
    default:
      throw EWireError("A value of type " + VarTypeAsText(type) + " cannot be sent");
  }
}

[[noreturn]] void Fail(const std::string& what) {
  throw EWireError("Malformed value: " + what);
}

bool IsElementType(std::int64_t type) {
  static constexpr std::array<std::uint16_t, 13> kTypes = {
      varSmallint, varInteger, varSingle,  varDouble, varCurrency, varDate,  varOleStr,
      varError,    varBoolean, varVariant, varByte,   varInt64,    varString};
  return std::find(kTypes.begin(), kTypes.end(), type) != kTypes.end();
}

Variant ReadExt(std::int8_t type, const char* data, std::size_t size) {
  // Each extension must carry exactly its size: 0 bytes for Null, 8 for the 64-bit ones and an
  // even count for wide text.
  if (type == kExtNull && size == 0) return Variant::Null();
  if ((type == kExtInt64 || type == kExtDate) && size == 8) {
    const std::uint64_t bits = GetBigEndian(data);
    if (type == kExtInt64) return Variant(static_cast<std::int64_t>(bits));
    return Variant::FromDate(std::bit_cast<double>(bits));
  }
  if (type == kExtWide && size % 2 == 0) {
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
      text[i] = static_cast<char16_t>(static_cast<unsigned char>(data[2 * i]) |
                                      static_cast<unsigned char>(data[2 * i + 1]) << 8);
    return Variant(std::move(text));
  }
  Fail("unknown extension");
}

// Builds the Variant while the parser walks the bytes, without a tree of MessagePack
// objects in between: memory follows the Variants built, which the limits bound.
class Builder : public msgpack::null_visitor {
 public:
  // bytes is the size of the whole message, used to bound the array lengths an array declares.
  Builder(const WireLimits& limits, std::size_t bytes) : limits_(limits), bytes_(bytes) {}

  Variant Take() {
    // No root means no value was read; arrays still open mean the input ended inside one.
    if (!root_ || !open_.empty()) Fail("incomplete value");
    return std::move(*root_);
  }

  bool visit_nil() { return Put(Variant()); }
  bool visit_boolean(bool v) { return Put(Variant(v)); }
  bool visit_positive_integer(std::uint64_t v) {
    // Integers beyond 32 bits travel as extension 2, so a plain integer outside the int32 range
    // cannot come from the encoder.
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
      Fail("integer out of range");
    return Put(Variant(static_cast<std::int32_t>(v)));
  }
  bool visit_negative_integer(std::int64_t v) {
    if (v < std::numeric_limits<std::int32_t>::min()) Fail("integer out of range");
    return Put(Variant(static_cast<std::int32_t>(v)));
  }
  bool visit_float32(float) { Fail("unexpected MessagePack type"); }
  bool visit_float64(double v) { return Put(Variant(v)); }
  bool visit_str(const char*, std::uint32_t) { Fail("unexpected MessagePack type"); }
  bool visit_bin(const char* v, std::uint32_t size) {
    // An empty bin yields an empty narrow text without reading v.
    return Put(Variant(size == 0 ? std::string() : std::string(v, size)));
  }
  bool visit_ext(const char* v, std::uint32_t size) {
    // The parser hands over the type byte followed by the data, so size counts that byte too.
    return Put(ReadExt(static_cast<std::int8_t>(v[0]), v + 1, size - 1));
  }
  bool start_map(std::uint32_t) { Fail("unexpected MessagePack type"); }
  bool start_array(std::uint32_t count) {
    // An array may not appear among another array's header integers.
    if (!open_.empty() && !open_.back().array) Fail("bad array header");
    if (open_.size() >= limits_.maxDepth) Fail("arrays nested too deep");
    // Each element takes at least one byte, so a declared count above the message size cannot be
    // real.
    if (count > bytes_) Fail("array size mismatch");  // each element takes a byte at least
    Count();
    open_.push_back({count, 0, {}, std::nullopt});
    return true;
  }
  bool end_array() {
    Open done = std::move(open_.back());
    open_.pop_back();
    // An array whose header never completed, such as [] or [12], ends here.
    if (!done.array) Fail("bad array header");
    return Place(Variant(std::move(*done.array)));
  }

 private:
  // A MessagePack array being read: its Variant array header, then its elements.
  struct Open {
    // declared counts the MessagePack elements including the header; seen counts the elements
    // consumed so far, header included.
    std::uint32_t declared;
    std::uint32_t seen = 0;
    std::vector<std::int64_t> head;  // element type, dimensions, bounds
    std::optional<VarArray> array;   // once the header is complete
  };

  void Count() {
    if (++values_ > limits_.maxElements) Fail("too many values");
  }
  bool Put(Variant v) {
    // Header integers are not counted as values; everything else is.
    if (!open_.empty() && !open_.back().array) return Head(v);
    Count();
    return Place(std::move(v));
  }
  bool Place(Variant v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return true;
    }
    Open& o = open_.back();
    // seen minus the header length gives the row-order index. A 1-D header has 4 integers, so the
    // item read at seen 4 goes to element 0.
    o.array->inRowOrder(o.seen++ - o.head.size()) = std::move(v);
    return true;
  }
  // One integer of an array's header; the array is made once the header is complete.
  bool Head(const Variant& v) {
    Open& o = open_.back();
    if (v.type() != varInteger) Fail("bad array header");
    o.head.push_back(v.asInteger());
    ++o.seen;
    // Once two integers are in, the element type must be one of the listed ones and the dimension
    // count must be 1 or 2.
    if (o.head.size() == 2 && (!IsElementType(o.head[0]) || o.head[1] < 1 || o.head[1] > 2))
      Fail("bad array header");
    // Waits until all 2 + 2*dims header integers are in: 4 for one dimension, 6 for two.
    if (o.head.size() < 2 || o.head.size() < 2 + 2 * static_cast<std::size_t>(o.head[1]))
      return true;
    if (o.declared < o.head.size()) Fail("bad array header");
    std::vector<VarBounds> bounds;
    std::int64_t count = 1;
    for (std::size_t d = 2; d < o.head.size(); d += 2) {
      const VarBounds b{static_cast<int>(o.head[d]), static_cast<int>(o.head[d + 1])};
      // This is the extent of one dimension; high = low - 1 gives 0, an empty array.
      const std::int64_t n = static_cast<std::int64_t>(b.high) - b.low + 1;
      if (n < 0) Fail("bad array bounds");
      count *= n;
      // The check runs per dimension, so the product never grows past the declared remainder and
      // cannot overflow. Example: declared 10 with bounds [0..1][0..3] leaves a remainder of 4,
      // and the product reaches 8 and fails.
      if (count > static_cast<std::int64_t>(o.declared - o.head.size()))
        Fail("array size mismatch");
      bounds.push_back(b);
    }
    // The elements must fill the array exactly, so Place never writes past its end.
    if (static_cast<std::size_t>(count) != o.declared - o.head.size()) Fail("array size mismatch");
    o.array.emplace(std::move(bounds), static_cast<std::uint16_t>(o.head[0]));
    return true;
  }

  const WireLimits& limits_;
  std::size_t bytes_;
  std::size_t values_ = 0;
  std::vector<Open> open_;
  std::optional<Variant> root_;
};

}  // namespace

// The packer writes into bytes. Defining the struct here lets WireCodec.h name Buffer without
// MessagePack.
struct ListWriter::Buffer {
  msgpack::sbuffer bytes;
  Packer packer{bytes};
};

ListWriter::ListWriter() : buffer_(std::make_unique<Buffer>()) {}

ListWriter::~ListWriter() = default;

ListWriter& ListWriter::Begin(std::size_t count) {
  // The high bound count - 1 must fit in an int32, because Builder reads every header integer as
  // one.
  if (count > std::numeric_limits<std::int32_t>::max()) throw EWireError("List too long to send");
  Packer& pk = buffer_->packer;
  // Writes the same header PackArray writes for a 1-D varVariant array with bounds 0..count-1;
  // count 0 gives bounds 0..-1. The next count values or lists added become its elements.
  pk.pack_array(static_cast<std::uint32_t>(4 + count));
  pk.pack_uint16(varVariant);
  pk.pack_uint8(1);
  pk.pack_int32(0);
  pk.pack_int32(static_cast<std::int32_t>(count) - 1);
  return *this;
}

ListWriter& ListWriter::Add(const Variant& value) {
  // The buffer is passed as well because doubles bypass the packer.
  Pack(buffer_->packer, buffer_->bytes, value);
  return *this;
}

std::string ListWriter::Take() const {
  return std::string(buffer_->bytes.data(), buffer_->bytes.size());
}

std::string EncodeVariant(const Variant& value) {
  msgpack::sbuffer buffer;
  Packer pk(buffer);
  Pack(pk, buffer, value);
  return std::string(buffer.data(), buffer.size());
}

Variant DecodeVariant(std::string_view bytes, const WireLimits& limits) {
  Builder builder(limits, bytes.size());
  std::size_t offset = 0;
  bool parsed = false;
  try {
    parsed = msgpack::parse(bytes.data(), bytes.size(), offset, builder);
  } catch (const EWireError&) {
    throw;
  } catch (const std::exception& error) {
    throw EWireError(std::string("Malformed value: ") + error.what());
  }
  if (!parsed) Fail("truncated or invalid MessagePack");
  // A message holds exactly one value, so trailing bytes are refused.
  if (offset != bytes.size()) Fail("bytes after the value");
  return builder.Take();
}

}  // namespace ox::net
