/*
 * Builds and checks frames and message bodies. EncodeFrame prefixes a body with the 12-byte
 * header, and DecodeFrameHeader validates such a header before the body is read. Each message body
 * is a 0-based one-dimensional list encoded by WireCodec. The Encode functions build that list;
 * the Decode functions decode it through BodyList, check its length and convert each part, raising
 * EWireError for any other shape.
 */
#include "net/WireFrame.h"

#include <array>
#include <limits>
#include <utility>

namespace ox::net {

namespace {

constexpr std::string_view kMagic = "OXRC";

[[noreturn]] void Malformed(const std::string& what) {
  throw EWireError("Malformed message: " + what);
}

Variant ListOf(std::vector<Variant> values) {
  // Uses bounds 0..n-1; an empty vector gives 0..-1, which is an empty list.
  VarArray array({{0, static_cast<int>(values.size()) - 1}}, varVariant);
  array.elements() = std::move(values);
  return Variant(std::move(array));
}

// The elements of a one-dimensional array with bounds 0..count-1.
std::vector<Variant> ListFrom(Variant v, std::size_t count, const char* what) {
  // A count of 0 accepts a list of any length; argument lists use this.
  if (!v.isArray() || v.array().dimCount() != 1 || v.array().bounds(1).low != 0 ||
      (count != 0 && v.array().size() != count))
    Malformed(what);
  return std::move(v.array().elements());
}

std::vector<Variant> BodyList(std::string_view body, std::size_t count, const char* what,
                              const WireLimits& limits) {
  return ListFrom(DecodeVariant(body, limits), count, what);
}

std::int64_t IdOf(const Variant& v) {
  // Ids are sent as int64 Variants, and so as extension 2; an id sent as a 32-bit integer is
  // refused.
  if (v.type() != varInt64) Malformed("call id");
  return v.asInt64();
}

std::string NarrowOf(const Variant& v, const char* what) {
  const std::string* text = v.narrowText();
  // Only narrow text passes; a wide text here is malformed.
  if (text == nullptr) Malformed(what);
  return *text;
}

std::string EncodeList(std::vector<Variant> values) {
  return EncodeVariant(ListOf(std::move(values)));
}

}  // namespace

std::string EncodeFrame(FrameKind kind, std::string_view body) {
  if (body.size() > std::numeric_limits<std::uint32_t>::max())
    throw EWireError("Message too long to send");
  const auto length = static_cast<std::uint32_t>(body.size());
  std::string frame(kMagic);
  frame += static_cast<char>(kWireVersion);
  frame += static_cast<char>(kind);
  frame += '\0';
  frame += '\0';
  // Writes the length big-endian: a 300-byte body gives 00 00 01 2C.
  for (int shift = 24; shift >= 0; shift -= 8)
    frame += static_cast<char>((length >> shift) & 0xFF);
  frame += body;
  return frame;
}

FrameHeader DecodeFrameHeader(std::string_view header, std::size_t maxBody) {
  if (header.size() != kFrameHeaderSize || header.substr(0, 4) != kMagic)
    throw EWireError("Not a frame of this protocol");
  if (static_cast<std::uint8_t>(header[4]) != kWireVersion)
    throw EWireError("Unsupported protocol version " +
                     std::to_string(static_cast<std::uint8_t>(header[4])));
  const auto kind = static_cast<std::uint8_t>(header[5]);
  // Kinds outside Hello..Error, and nonzero reserved bytes, are refused.
  if (kind < static_cast<std::uint8_t>(FrameKind::Hello) ||
      kind > static_cast<std::uint8_t>(FrameKind::Error) || header[6] != '\0' || header[7] != '\0')
    throw EWireError("Unknown frame kind");
  std::uint32_t length = 0;
  for (std::size_t i = 8; i < 12; ++i)
    length = (length << 8) | static_cast<std::uint8_t>(header[i]);
  if (length > maxBody)
    throw EWireError("Frame of " + std::to_string(length) + " bytes exceeds the limit of " +
                     std::to_string(maxBody));
  return {static_cast<FrameKind>(kind), length};
}

std::string EncodeName(std::string_view serverName) {
  return EncodeList({Variant(serverName)});
}

std::string DecodeName(std::string_view body, const WireLimits& limits) {
  return NarrowOf(BodyList(body, 1, "hello", limits)[0], "server name");
}

std::string EncodeCall(const CallMessage& call) {
  return EncodeCall(call.id, call.name, call.kind, call.args);
}

std::string EncodeCall(std::int64_t id, std::string_view name, InvokeKind kind,
                       std::span<const Variant> args) {
  ListWriter list;
  // The outer list holds four entries, and its fourth is a nested list begun with args.size().
  // ListWriter streams the arguments, so none is copied into a VarArray.
  list.Begin(4).Add(Variant(id)).Add(Variant(name)).Add(Variant(static_cast<int>(kind)));
  list.Begin(args.size());
  for (const Variant& arg : args)
    list.Add(arg);
  return list.Take();
}

CallMessage DecodeCall(std::string_view body, const WireLimits& limits) {
  std::vector<Variant> parts = BodyList(body, 4, "call", limits);
  CallMessage call;
  call.id = IdOf(parts[0]);
  call.name = NarrowOf(parts[1], "member name");
  // The kind must be a 32-bit integer from 0 to 2 before the cast to InvokeKind.
  if (parts[2].type() != varInteger || parts[2].asInteger() < 0 || parts[2].asInteger() > 2)
    Malformed("call kind");
  call.kind = static_cast<InvokeKind>(parts[2].asInteger());
  call.args = ListFrom(std::move(parts[3]), 0, "call arguments");
  return call;
}

std::string EncodeReply(const ReplyMessage& reply) {
  // reply.id converts to an int64 Variant, which IdOf requires on decoding; the args travel as one
  // nested list.
  return EncodeList({reply.id, reply.result, ListOf(reply.args)});
}

ReplyMessage DecodeReply(std::string_view body, const WireLimits& limits) {
  std::vector<Variant> parts = BodyList(body, 3, "reply", limits);
  return {IdOf(parts[0]), std::move(parts[1]), ListFrom(std::move(parts[2]), 0, "reply arguments")};
}

std::string EncodeError(const ErrorMessage& error) {
  return EncodeList({error.id, error.className, error.message});
}

ErrorMessage DecodeError(std::string_view body, const WireLimits& limits) {
  std::vector<Variant> parts = BodyList(body, 3, "error", limits);
  // The class name and the message must both be narrow texts.
  return {IdOf(parts[0]), NarrowOf(parts[1], "error class"), NarrowOf(parts[2], "error text")};
}

}  // namespace ox::net
