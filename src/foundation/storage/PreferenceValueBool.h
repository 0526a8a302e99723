#pragma once

#include <cstdint>

#include "foundation/storage/PreferenceValue.h"

namespace daifugo {

// A flag stored as the integer 1 or 0; any other stored integer reads as false.
class PreferenceValueBool : public PreferenceValue<bool> {
 public:
  using PreferenceValue::PreferenceValue;

  bool GetValue() const override;
  void SetValue(const bool& newValue) override;
};

}  // namespace daifugo
