// The binding of one named option of one rule record: looked up by name in the rule's field
// table when the owner is set, read and written through the option's integer value
// (booleans 0 and 1). A name the table lacks is an error when the binding is made.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "rules/DfRule.h"
#include "rules/DfRuleField.h"

namespace daifugo {

class ReflectionParam {
 public:
  ReflectionParam() = default;
  ReflectionParam(DfRule* owner, std::string_view paramName) : paramName_(paramName) {
    SetOwner(owner);
  }

  void SetOwner(DfRule* owner) {
    owner_ = owner;
    field_ = nullptr;
    if (owner_ == nullptr) return;
    field_ = DfRule::FindField(paramName_);
    if (field_ == nullptr) throw std::invalid_argument("no rule field named " + paramName_);
  }

  bool bound() const { return field_ != nullptr; }
  const std::string& paramName() const { return paramName_; }
  const DfRuleField* field() const { return field_; }
  int32_t Get() const { return bound() ? field_->get(*owner_) : 0; }
  void Set(int32_t value) {
    if (bound()) field_->set(*owner_, value);
  }
  // The value's text form (empty when unbound).
  std::string Text() const { return bound() ? field_->FormatValue(Get()) : std::string(); }

 private:
  std::string paramName_;
  DfRule* owner_ = nullptr;
  const DfRuleField* field_ = nullptr;
};

}  // namespace daifugo
