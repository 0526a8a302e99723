/*
 * Declares the 32-bit integer kind of preference, which supplies the typed read and write the base
 * template calls.
 */
#pragma once

#include <cstdint>

#include "foundation/storage/PreferenceValue.h"

namespace daifugo {

class PreferenceValueInt : public PreferenceValue<std::int32_t> {
 public:
  using PreferenceValue::PreferenceValue;

  std::int32_t GetValue() const override;
  void SetValue(const std::int32_t& newValue) override;
};

}  // namespace daifugo
