// An option row bound by name to one field of the settings record. A new value is written
// straight into the record in memory (saving is the screen's business) unless it equals the
// current one or the row's veto refuses it; then the row redraws and tells its listeners.
// The title shows the enabled look while the row's value is on and its parent row's is too.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "screens/config/ConfigReflectionParam.h"
#include "screens/config/ConfigValue.h"

namespace daifugo {

class ButtonConfig;

class ConfigField : public engine::Component {
 public:
  enum class ParamType { Int = 0, Bool = 1, Float = 2 };

  std::vector<ConfigField*> children;
  ConfigField* parent = nullptr;
  ButtonConfig* title = nullptr;
  // Raised after a value was applied.
  engine::Event<> onChangeParam;
  // Optional veto: false leaves the value as it is (the veto may apply it later itself).
  std::function<bool(const ConfigValue&)> checkParam;

  // The creation hook: binds the named field of the settings record (the row's type follows
  // the field's) and finds the title (child "Title") and the kind's parts. Throws
  // std::invalid_argument for an unknown name.
  virtual void Setup(std::string_view paramName);
  void Start() override;
  // Redraws the title (and the kind's parts), then every child row.
  virtual void UpdateTitle();

  void SetParam(const ConfigValue& value);
  ConfigValue value() const { return param_.Get(); }
  const std::string& paramName() const { return param_.paramName(); }
  ParamType paramType() const { return paramType_; }
  // The bound value read as on/off: an integer above 0, true, a volume above 0.
  bool isEnabled() const;

  bool Obj2Bool(const ConfigValue& value) const;
  // List indices: a switch as 0 = true, 1 = false; an integer as itself.
  std::int32_t Obj2Int(const ConfigValue& value) const;
  ConfigValue Int2Obj(std::int32_t index) const;

  static std::string TypeName(ParamType type);

 protected:
  ParamType paramType_ = ParamType::Int;

 private:
  ConfigReflectionParam param_;
};

}  // namespace daifugo
