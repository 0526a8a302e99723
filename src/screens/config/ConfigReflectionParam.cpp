/*
 * Finds a settings field by name and keeps a getter and a setter for it, so callers can use it
 * without knowing its C++ type. The constructor passes a Finder to Config::XmlFields, which offers
 * it the fields, and the Finder keeps accessors for the match. Those accessors refer straight into
 * the owner record, so it must outlive the binding. Values are converted to the field's type on
 * the way in.
 */
#include "screens/config/ConfigReflectionParam.h"

#include <cmath>
#include <stdexcept>

#include "foundation/storage/Config.h"

namespace daifugo {
namespace {

std::int32_t AsInt(const ConfigValue& v) {
  if (const bool* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  // Rounds to the nearest integer, halves away from zero: 1.5 gives 2, where a plain cast would
  // give 1.
  if (const float* f = std::get_if<float>(&v)) return static_cast<std::int32_t>(std::lround(*f));
  return std::get<std::int32_t>(v);
}

bool AsBool(const ConfigValue& v) {
  if (const std::int32_t* i = std::get_if<std::int32_t>(&v)) return *i != 0;
  if (const float* f = std::get_if<float>(&v)) return *f != 0;
  return std::get<bool>(v);
}

float AsFloat(const ConfigValue& v) {
  if (const std::int32_t* i = std::get_if<std::int32_t>(&v)) return static_cast<float>(*i);
  if (const bool* b = std::get_if<bool>(&v)) return *b ? 1.0f : 0.0f;
  return std::get<float>(v);
}

// Visits the record's fields and keeps accessors of the one named `wanted`.
struct Finder {
  // Only a view of the name is held, so the caller's text must last until the visit ends.
  explicit Finder(std::string_view name) : wanted(name) {}
  std::string_view wanted;
  ConfigReflectionParam::Type type = ConfigReflectionParam::Type::None;
  std::function<ConfigValue()> get;
  std::function<void(const ConfigValue&)> set;

  void Field(std::string_view name, bool& v) {
    if (name != wanted) return;
    type = ConfigReflectionParam::Type::Bool;
    // v is a reference to the record's field, so the lambdas reach the field itself and stay
    // usable after this call returns.
    get = [&v] { return ConfigValue(v); };
    set = [&v](const ConfigValue& x) { v = AsBool(x); };
  }
  void Field(std::string_view name, float& v) {
    if (name != wanted) return;
    type = ConfigReflectionParam::Type::Float;
    get = [&v] { return ConfigValue(v); };
    set = [&v](const ConfigValue& x) { v = AsFloat(x); };
  }
  // The names argument is unused; it only selects this overload for enumerations. No range check
  // is made on the integer cast back to E.
  template <class E>
  void Field(std::string_view name, E& v, XmlEnumNames<E>) {
    if (name != wanted) return;
    type = ConfigReflectionParam::Type::Int;
    get = [&v] { return ConfigValue(static_cast<std::int32_t>(v)); };
    set = [&v](const ConfigValue& x) { v = static_cast<E>(AsInt(x)); };
  }
};

}  // namespace

ConfigReflectionParam::ConfigReflectionParam(Config& owner, std::string_view paramName)
    : paramName_(paramName) {
  Finder finder(paramName);
  Config::XmlFields(owner, finder);
  if (finder.type == Type::None)
    throw std::invalid_argument("no setting named " + std::string(paramName));
  type_ = finder.type;
  get_ = std::move(finder.get);
  set_ = std::move(finder.set);
}

// Searches a temporary record, so no real settings are needed. Only the type is read afterwards,
// because the accessors found refer to that temporary.
bool ConfigReflectionParam::Has(std::string_view paramName) {
  Config probe;
  Finder finder(paramName);
  Config::XmlFields(probe, finder);
  return finder.type != Type::None;
}

ConfigValue ConfigReflectionParam::Get() const {
  return get_ ? get_() : ConfigValue(false);
}

// Uses the same helpers as the setters, so an Int field given true yields 1 here and stores 1
// through Set. An unbound binding returns the value unchanged.
ConfigValue ConfigReflectionParam::Converted(const ConfigValue& value) const {
  switch (type_) {
    case Type::Int:
      return AsInt(value);
    case Type::Bool:
      return AsBool(value);
    case Type::Float:
      return AsFloat(value);
    case Type::None:
      break;
  }
  return value;
}

void ConfigReflectionParam::Set(const ConfigValue& value) {
  if (set_) set_(value);
}

}  // namespace daifugo
