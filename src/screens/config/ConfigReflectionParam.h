// The binding of one named field of the settings record, found through the record's own
// field list (the one its XML form is written from), so every name a row uses is a name the
// record stores. Enumerations are read and written as their integers.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "screens/config/ConfigValue.h"

namespace daifugo {

class Config;

class ConfigReflectionParam {
 public:
  enum class Type { None, Int, Bool, Float };

  ConfigReflectionParam() = default;
  // Throws std::invalid_argument when the record has no field of that name.
  ConfigReflectionParam(Config& owner, std::string_view paramName);

  static bool Has(std::string_view paramName);

  const std::string& paramName() const { return paramName_; }
  Type type() const { return type_; }
  bool bound() const { return type_ != Type::None; }
  // The field's value (false for an unbound binding).
  ConfigValue Get() const;
  // Stores the value converted to the field's type.
  void Set(const ConfigValue& value);
  // The value converted to the field's type, as Set would store it.
  ConfigValue Converted(const ConfigValue& value) const;

 private:
  std::string paramName_;
  Type type_ = Type::None;
  std::function<ConfigValue()> get_;
  std::function<void(const ConfigValue&)> set_;
};

}  // namespace daifugo
