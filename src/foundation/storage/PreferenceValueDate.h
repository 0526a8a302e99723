#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/storage/PreferenceValue.h"

namespace daifugo {

// A date-time preference, to the second, stored as the text "YYYY-MM-DD HH:MM:SS" (UTC).
// A stored text that does not parse reads as the default and is logged once per key.
class PreferenceValueDate : public PreferenceValue<std::chrono::sys_seconds> {
 public:
  using PreferenceValue::PreferenceValue;

  std::chrono::sys_seconds GetValue() const override;
  void SetValue(const std::chrono::sys_seconds& newValue) override;

  static std::string Format(std::chrono::sys_seconds time);
  static std::optional<std::chrono::sys_seconds> Parse(std::string_view text);
};

}  // namespace daifugo
