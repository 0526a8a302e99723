/*
 * Declares the float kind of preference, which fills in the two storage hooks of the base
 * template.
 */
#pragma once

#include <cstdint>

#include "foundation/storage/PreferenceValue.h"

namespace daifugo {

class PreferenceValueFloat : public PreferenceValue<float> {
 public:
  using PreferenceValue::PreferenceValue;

  float GetValue() const override;
  void SetValue(const float& newValue) override;
};

}  // namespace daifugo
