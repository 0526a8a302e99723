/*
 * Binds a row to one settings field through param_; Setup has to run first, since every read and
 * write goes through that binding. SetParam converts, compares, asks the veto, writes, redraws and
 * notifies in that order, so listeners already see the new value. Redraws run from a row down
 * through its children.
 */
#include "screens/config/ConfigField.h"

#include <stdexcept>

#include "engine/Object.h"
#include "foundation/storage/Config.h"
#include "screens/config/ButtonConfig.h"

namespace daifugo {

void ConfigField::Setup(std::string_view paramName) {
  param_ = ConfigReflectionParam(Config::instance(), paramName);
  using T = ConfigReflectionParam::Type;
  paramType_ = param_.type() == T::Bool    ? ParamType::Bool
               : param_.type() == T::Float ? ParamType::Float
                                           : ParamType::Int;
  if (engine::Object* t = object().FindChild("Title")) title = t->GetComponent<ButtonConfig>();
}

void ConfigField::Start() {
  // A child knows its parent only from here on. The UpdateTitle below redraws the children too,
  // which corrects any that started earlier and coloured themselves by their own value alone.
  for (ConfigField* child : children) child->parent = this;
  UpdateTitle();
}

void ConfigField::UpdateTitle() {
  if (title != nullptr) title->SetValue(isEnabled() && (parent == nullptr || parent->isEnabled()));
  for (ConfigField* child : children) child->UpdateTitle();
}

void ConfigField::SetParam(const ConfigValue& value) {
  // Converted first, so that the comparison and the veto both see the value in the field's own
  // type.
  const ConfigValue next = param_.Converted(value);
  if (next == param_.Get()) return;
  if (checkParam && !checkParam(next)) return;
  param_.Set(next);
  UpdateTitle();
  onChangeParam.Raise();
}

bool ConfigField::isEnabled() const {
  const ConfigValue v = param_.Get();
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  if (const std::int32_t* i = std::get_if<std::int32_t>(&v)) return *i > 0;
  return std::get<float>(v) > 0;
}

std::string ConfigField::TypeName(ParamType type) {
  switch (type) {
    case ParamType::Int:
      return "Int";
    case ParamType::Bool:
      return "Bool";
    case ParamType::Float:
      return "Float";
  }
  return std::to_string(static_cast<int>(type));
}

bool ConfigField::Obj2Bool(const ConfigValue& value) const {
  switch (paramType_) {
    case ParamType::Bool:
      return std::get<bool>(param_.Converted(value));
    case ParamType::Int:
      return std::get<std::int32_t>(param_.Converted(value)) != 0;
    case ParamType::Float:
      break;
  }
  throw std::logic_error("paramType=" + TypeName(paramType_));
}

std::int32_t ConfigField::Obj2Int(const ConfigValue& value) const {
  switch (paramType_) {
    case ParamType::Bool:
      // Int2Obj is the inverse: true becomes index 0, and index 0 becomes true again. Any other
      // index, such as 2, reads as false.
      return std::get<bool>(param_.Converted(value)) ? 0 : 1;
    case ParamType::Int:
      return std::get<std::int32_t>(param_.Converted(value));
    case ParamType::Float:
      break;
  }
  throw std::logic_error("paramType=" + TypeName(paramType_));
}

ConfigValue ConfigField::Int2Obj(std::int32_t index) const {
  switch (paramType_) {
    case ParamType::Bool:
      return index == 0;
    case ParamType::Int:
      return index;
    case ParamType::Float:
      break;
  }
  throw std::logic_error("paramType=" + TypeName(paramType_));
}

}  // namespace daifugo
