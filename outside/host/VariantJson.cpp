/*
 * Converts a Variant to JSON. VariantToJson dispatches on the base type, and arrays go to
 * ArrayToJson, which calls VariantToJson again for every element, so nested arrays become nested
 * JSON. Plain JSON is used for integers, Booleans, wide texts, null and 0-based one-dimensional
 * arrays. Every other kind becomes an object whose key names it, which keeps the kinds apart.
 */
#include "outside/host/VariantJson.h"

#include "platform/CodePage.h"
#include "platform/DateTime.h"

namespace ox::host {

namespace {

nlohmann::json Items(const Variant& value, int from, int to) {
  nlohmann::json items = nlohmann::json::array();
  for (int i = from; i <= to; ++i)
    items.push_back(VariantToJson(value[i]));
  return items;
}

nlohmann::json ArrayToJson(const Variant& value) {
  // A two-dimensional array becomes an object. Rows 1..2 and columns 0..1 give
  // {"rows":[[a,b],[c,d]],"low":[1,0],"columns":2}, and the column count still states the width
  // when there are no rows.
  if (VarArrayDimCount(value) == 2) {
    const VarBounds rows = value.array().bounds(1), columns = value.array().bounds(2);
    nlohmann::json table = nlohmann::json::array();
    for (int r = rows.low; r <= rows.high; ++r) {
      nlohmann::json row = nlohmann::json::array();
      for (int c = columns.low; c <= columns.high; ++c)
        row.push_back(VariantToJson(value(r, c)));
      table.push_back(std::move(row));
    }
    return {
        {"rows", std::move(table)}, {"low", {rows.low, columns.low}}, {"columns", columns.count()}};
  }
  // Any other array is read along its first dimension.
  const int low = VarArrayLowBound(value, 1), high = VarArrayHighBound(value, 1);
  nlohmann::json items = Items(value, low, high);
  // A 0-based array stays a bare JSON array. Bounds 1..3 give {"low":1,"items":[...]}, so the low
  // bound survives.
  if (low == 0) return items;
  return {{"low", low}, {"items", std::move(items)}};
}

}  // namespace

nlohmann::json VariantToJson(const Variant& value) {
  if (value.isArray()) return ArrayToJson(value);
  // The type is masked with varTypeMask, so only the base type chooses the case.
  switch (value.type() & varTypeMask) {
    case varEmpty:
      return {{"empty", true}};
    case varNull:
      return nullptr;
    case varInteger:
      return value.asInteger();
    case varInt64:
      return {{"int64", value.asInt64()}};
    case varBoolean:
      return value.asBoolean();
    case varDouble:
      return {{"double", value.asDouble()}};
    case varDate:
      // A date carries both its formatted text and its raw serial number.
      return {{"date", FormatDateTime("yyyy/mm/dd hh:nn:ss.zzz", value.asDate())},
              {"serial", value.asDate()}};
    case varOleStr:
      return WideToUtf8(value.asWide());
    case varString:
      // Narrow text is converted through its wide form and tagged "narrow", which keeps it
      // distinct from a wide text's bare string.
      return {{"narrow", WideToUtf8(value.asWide())}};
    case varDispatch:
      return {{"object", true}};
    default:
      break;
  }
  // Unlisted kinds keep only their type name, not their value.
  return {{"type", VarTypeAsText(value.type())}};
}

}  // namespace ox::host
