/*
 * Implements the class information lookups, the class registry and the conversions behind reading
 * and writing properties as Variants. Every ClassInfo lookup walks the parent chain from the class
 * itself up to a class with no parent, the way TObject's own information is built. Registered
 * classes are kept under upper-cased names in one registry guarded by a mutex, and the first
 * lookup or listing runs RegisterStandardClasses once. GetPropValue can turn ordinals and masks
 * into names, while SetPropValue turns names and texts back into the numbers the property's setter
 * expects.
 */
#include "ui/TypeInfo.h"

#include <mutex>
#include <unordered_set>

#include "platform/AsciiText.h"
#include "ui/ClassRegistry.h"

namespace ox {

// This one key form is used both when ClassBuilder fills byName_ and when FindProperty searches
// it, so property names match regardless of ASCII case.
std::string UpperPropertyName(std::string_view name) {
  return UpperAscii(name);
}

// ---- TObject ---------------------------------------------------------------

const ClassInfo& TObject::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<TObject>("TObject", nullptr).build();
  return info;
}

const std::string& TObject::ClassName() const {
  return classInfo().name();
}

bool TObject::InheritsFrom(const ClassInfo& info) const {
  return classInfo().InheritsFrom(info);
}

// ---- IdentMap --------------------------------------------------------------

std::optional<std::int64_t> IdentMap::ValueOf(std::string_view name) const {
  // This is a linear scan where the first matching name wins, so a name listed twice yields its
  // first value.
  for (const auto& [ident, value] : entries)
    if (SameTextAscii(ident, name)) return value;
  return std::nullopt;
}

std::optional<std::string> IdentMap::NameOf(std::int64_t value) const {
  // When several names share a value, the first entry's name is returned.
  for (const auto& [ident, v] : entries)
    if (v == value) return ident;
  return std::nullopt;
}

// ---- ClassInfo -------------------------------------------------------------

bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
  // The walk starts at this class, so a class counts as inheriting from itself.
  for (const ClassInfo* c = this; c != nullptr; c = c->parent_)
    if (c == &other) return true;
  return false;
}

const PropInfo* ClassInfo::FindProperty(std::string_view name) const {
  const std::string key = UpperPropertyName(name);
  // The nearest declaration wins, so a descendant's redeclaration shadows the ancestor's PropInfo.
  for (const ClassInfo* c = this; c != nullptr; c = c->parent_) {
    const auto found = c->byName_.find(key);
    if (found != c->byName_.end()) return found->second;
  }
  return nullptr;
}

std::vector<const PropInfo*> ClassInfo::Properties() const {
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* c = this; c != nullptr; c = c->parent_)
    chain.push_back(c);
  std::vector<const PropInfo*> result;
  std::unordered_map<std::string, std::size_t> position;
  // The walk goes root first. For example, if an ancestor lists Flat at position 3 and a
  // descendant redeclares it, result[3] is overwritten with the descendant's PropInfo.
  for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
    for (const auto& prop : (*c)->properties_) {
      const std::string key = UpperPropertyName(prop->name);
      const auto [it, inserted] = position.emplace(key, result.size());
      if (inserted)
        result.push_back(prop.get());
      else
        result[it->second] = prop.get();
    }
  }
  return result;
}

const PublishedMethod* ClassInfo::FindMethod(std::string_view name) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->parent_)
    for (const PublishedMethod& method : c->methods_)
      if (SameTextAscii(method.name, name)) return &method;
  return nullptr;
}

std::string ClassInfo::MethodName(const TMethod& method) const {
  // A pair with no code, such as an unassigned event, has no name.
  if (method.Code == nullptr) return {};
  // Every pair made for one method shares that method's thunk, whatever its object.
  for (const ClassInfo* c = this; c != nullptr; c = c->parent_)
    for (const PublishedMethod& published : c->methods_)
      if (published.make(nullptr).Code == method.Code) return published.name;
  return {};
}

TComponent* ClassInfo::Create(TComponent* owner) const {
  // This applies to classes built without creatable().
  if (!create_) throw EPropertyError("Class " + name_ + " cannot be created by name");
  return create_(owner);
}

// ---- class registry --------------------------------------------------------

namespace {

struct Registry {
  std::mutex lock;
  std::unordered_map<std::string, const ClassInfo*> byName;  // upper-cased names
};

Registry& Classes() {
  // A function-local static is built on first use, so RegisterClass works even when it is called
  // during another unit's static initialization.
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterClass(const ClassInfo& info) {
  Registry& registry = Classes();
  const std::lock_guard guard(registry.lock);
  // Registering a name again, in any case, replaces the earlier class.
  registry.byName[UpperAscii(info.name())] = &info;
}

namespace {

Registry& StandardClasses() {
  static std::once_flag standard;
  // The standard classes are registered exactly once, even when the first callers run
  // concurrently. RegisterClass alone does not trigger this.
  std::call_once(standard, RegisterStandardClasses);
  return Classes();
}

}  // namespace

const ClassInfo* FindClass(std::string_view name) {
  Registry& registry = StandardClasses();
  const std::lock_guard guard(registry.lock);
  const auto found = registry.byName.find(UpperAscii(name));
  return found == registry.byName.end() ? nullptr : found->second;
}

std::vector<const ClassInfo*> RegisteredClasses() {
  Registry& registry = StandardClasses();
  const std::lock_guard guard(registry.lock);
  std::vector<const ClassInfo*> classes;
  classes.reserve(registry.byName.size());
  for (const auto& entry : registry.byName)
    classes.push_back(entry.second);
  return classes;
}

// ---- property values -------------------------------------------------------

std::string SetToString(const PropInfo& prop, std::int64_t bits) {
  std::string text = "[";
  // Set bits without a name, and bits past 63, are dropped. For example, with names
  // {fsBold,fsItalic,fsUnderline}, a mask of 5 gives "[fsBold,fsUnderline]".
  for (std::size_t i = 0; i < prop.names.size() && i < 64; ++i) {
    if ((bits >> i) & 1) {
      // Any size beyond the opening bracket means an element is already written, so a separator is
      // needed.
      if (text.size() > 1) text += ',';
      text += prop.names[i];
    }
  }
  return text + "]";
}

std::int64_t StringToSet(const PropInfo& prop, std::string_view text) {
  text = TrimBlanks(text);
  // The surrounding brackets are required. "[]" yields an empty mask of 0.
  if (text.size() < 2 || text.front() != '[' || text.back() != ']')
    throw EPropertyError("Invalid set text for property " + prop.name);
  text = text.substr(1, text.size() - 2);
  std::int64_t bits = 0;
  while (!TrimBlanks(text).empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view element = TrimBlanks(text.substr(0, comma));
    bool found = false;
    // Every bit whose name matches the element is set, not only the first one.
    for (std::size_t i = 0; i < prop.names.size() && i < 64; ++i) {
      if (SameTextAscii(prop.names[i], element)) {
        bits |= std::int64_t{1} << i;
        found = true;
      }
    }
    if (!found) throw EPropertyError("Invalid property element: " + std::string(element));
    // A missing comma means the last element has just been read.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return bits;
}

namespace {

[[noreturn]] void WrongKind(const PropInfo& prop) {
  throw EPropertyError("Invalid property type: " + prop.name);
}

std::int64_t EnumerationValue(const PropInfo& prop, const Variant& value) {
  // A number is taken as the ordinal as it is; only text is looked up among the names.
  if (!value.isText()) return value.asInt64();
  const std::string name = value.asString();
  for (std::size_t i = 0; i < prop.names.size(); ++i)
    if (SameTextAscii(prop.names[i], name)) return static_cast<std::int64_t>(i);
  throw EPropertyError("Invalid property value: " + name);
}

std::int64_t IntegerValue(const PropInfo& prop, const Variant& value) {
  // A mapped name such as "clRed" is tried first. Any other text is left to the Variant's numeric
  // conversion.
  if (value.isText() && prop.identMap != nullptr) {
    if (const auto named = prop.identMap->ValueOf(value.asString())) return *named;
  }
  return value.asInt64();
}

Variant ConvertedForSet(const PropInfo& prop, const Variant& value) {
  switch (prop.kind) {
    case PropKind::Enumeration:
      return Variant(EnumerationValue(prop, value));
    case PropKind::Set:
      return Variant(value.isText() ? StringToSet(prop, value.asString()) : value.asInt64());
    case PropKind::Integer:
      return Variant(IntegerValue(prop, value));
    case PropKind::Char: {
      if (!value.isText()) return Variant(value.asInt64());
      const std::string text = value.asString();
      if (text.size() != 1) throw EPropertyError("Invalid character for property " + prop.name);
      // The character is stored as its unsigned byte value, the same way ToVariant stores char
      // getters. For example, "A" becomes 65.
      return Variant(static_cast<std::int32_t>(static_cast<unsigned char>(text[0])));
    }
    case PropKind::Boolean:
      return Variant(value.asBoolean());
    case PropKind::Float:
      return Variant(value.asDouble());
    case PropKind::String:
      return Variant(value.asString());
    // Class and Method properties have no Variant form.
    default:
      WrongKind(prop);
  }
}

}  // namespace

Variant GetPropValue(const TObject& object, const PropInfo& prop, bool preferStrings) {
  // Class and Method properties have no get function, so they are rejected as the wrong kind.
  if (!prop.get) WrongKind(prop);
  Variant value = prop.get(object);
  if (!preferStrings) return value;
  if (prop.kind == PropKind::Enumeration) {
    const std::int64_t ordinal = value.asInt64();
    // An ordinal outside the names is returned as its number.
    if (ordinal >= 0 && static_cast<std::size_t>(ordinal) < prop.names.size())
      return Variant(prop.names[static_cast<std::size_t>(ordinal)]);
  }
  if (prop.kind == PropKind::Set) return Variant(SetToString(prop, value.asInt64()));
  return value;
}

void SetPropValue(TObject& object, const PropInfo& prop, const Variant& value) {
  if (!prop.set) throw EPropertyError("Property " + prop.name + " is read-only");
  try {
    // Variant conversion failures, from ConvertedForSet or from the setter, surface as
    // EPropertyError naming the property.
    prop.set(object, ConvertedForSet(prop, value));
  } catch (const EVariantError& error) {
    throw EPropertyError("Invalid value for property " + prop.name + ": " + error.Message());
  }
}

}  // namespace ox
