/*
 * Reads and writes a component's published properties by name through its class information, and
 * fakes a left click. Every property function goes through PropertyOfKind, which turns a nil
 * component, an empty name or an unknown property into a null result that callers map to an empty
 * text, a zero or doing nothing. PropertyOfKind raises EPropertyError when the property exists
 * with another kind. The event functions check for a nil component first, so they raise where the
 * others forgive.
 */
#include "lib/LibVCLs.h"

#include <cstdint>

#include "ui/TypeInfo.h"

namespace ox {

namespace {

// The property `name` of `c`; null for a nil component, an empty name or no such
// property. A property that exists but is not of the wanted kind raises.
const PropInfo* PropertyOfKind(const TComponent* c, std::string_view name,
                               bool (*fits)(const PropInfo&)) {
  if (c == nullptr || name.empty()) return nullptr;
  const PropInfo* prop = c->classInfo().FindProperty(name);
  // The kind check runs only on a found property, so a missing name stays forgiven while a wrong
  // kind raises; asking GetStringProperty for an integer property gives "Invalid property type: "
  // and its name.
  if (prop != nullptr && !fits(*prop)) throw EPropertyError("Invalid property type: " + prop->name);
  return prop;
}

bool IsText(const PropInfo& prop) {
  return prop.kind == PropKind::String;
}
bool IsOrdinal(const PropInfo& prop) {
  return prop.IsOrdinal();
}
bool IsEvent(const PropInfo& prop) {
  return prop.kind == PropKind::Method;
}

void RequireComponent(const TComponent* c) {
  if (c == nullptr) throw EInvalidPointer("Invalid pointer operation: no component");
}

}  // namespace

std::string GetStringProperty(const TComponent* c, std::string_view name) {
  const PropInfo* prop = PropertyOfKind(c, name, IsText);
  return prop != nullptr ? GetPropValue(*c, *prop, false).asString() : std::string();
}

void SetStringProperty(TComponent* c, std::string_view name, std::string_view value) {
  if (const PropInfo* prop = PropertyOfKind(c, name, IsText))
    SetPropValue(*c, *prop, Variant(value));
}

int GetOrdinalProperty(const TComponent* c, std::string_view name) {
  const PropInfo* prop = PropertyOfKind(c, name, IsOrdinal);
  if (prop == nullptr) return 0;
  const Variant value = GetPropValue(*c, *prop, false);
  // A Boolean's ordinal is 1 for true, not the automation value -1.
  if (prop->kind == PropKind::Boolean) return value.asBoolean() ? 1 : 0;
  // Other ordinals come back as 64-bit values and are narrowed to the 32-bit result.
  return static_cast<std::int32_t>(value.asInt64());
}

void SetOrdinalProperty(TComponent* c, std::string_view name, int value) {
  const PropInfo* prop = PropertyOfKind(c, name, IsOrdinal);
  if (prop == nullptr) return;
  // An unnamed enumeration value could not be shown, written or read back.
  if (prop->kind == PropKind::Enumeration &&
      (value < 0 || static_cast<std::size_t>(value) >= prop->names.size()))
    throw EPropertyError("Invalid property value: " + std::to_string(value));
  // Reached only with an in-range enumeration value or another ordinal kind; an enumeration with
  // three names takes 0 to 2, while 3 or -1 raised above.
  SetPropValue(*c, *prop, Variant(static_cast<std::int32_t>(value)));
}

TMethod GetObjectMethod(const TComponent* c, std::string_view name) {
  // The check comes before the lookup, so a nil component raises EInvalidPointer instead of being
  // forgiven as PropertyOfKind would.
  RequireComponent(c);
  const PropInfo* prop = PropertyOfKind(c, name, IsEvent);
  return prop != nullptr ? prop->getMethod(*c) : TMethod{};
}

void SetObjectMethod(TComponent* c, std::string_view name, const TMethod& method) {
  RequireComponent(c);
  if (const PropInfo* prop = PropertyOfKind(c, name, IsEvent)) prop->setMethod(*c, method);
}

bool CheckPropertyExist(const TComponent* c, std::string_view name) {
  // The same tests as PropertyOfKind but without a kind check, so this never raises, whatever the
  // property's kind.
  return c != nullptr && !name.empty() && c->classInfo().FindProperty(name) != nullptr;
}

void SendClickMessage(TControl* control, WPARAM wParam, LPARAM lParam) {
  if (control == nullptr) return;
  // A windowed control gets both messages through its handle, with wParam and lParam passed on
  // unchanged.
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    SendMessage(windowed->Handle(), WM_LBUTTONDOWN, wParam, lParam);
    SendMessage(windowed->Handle(), WM_LBUTTONUP, wParam, lParam);
    return;
  }
  if (control->Parent() == nullptr) return;  // on no window, nothing can be clicked
  // The windowless control gets x and y as the signed 16-bit halves of lParam, so negative
  // coordinates keep their sign.
  for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP})
    control->MouseMessage(message, LOWORD_SIGNED(lParam), HIWORD_SIGNED(lParam));
}

}  // namespace ox
