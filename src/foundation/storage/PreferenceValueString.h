#pragma once

#include <optional>
#include <string>

#include "foundation/storage/PreferenceValue.h"

namespace daifugo {

// A text preference, optionally kept as the Base64 of its UTF-8 bytes. A stored text that
// is not valid Base64 (or not UTF-8 once decoded) reads as the default; it is logged once
// per key and process rather than failing every read.
class PreferenceValueString : public PreferenceValue<std::string> {
 public:
  PreferenceValueString(std::string key, std::string defaultValue, bool useBase64, bool autoSave)
      : PreferenceValue(std::move(key), std::move(defaultValue), autoSave), useBase64(useBase64) {}

  std::string GetValue() const override;
  void SetValue(const std::string& newValue) override;

  bool useBase64;

 private:
  std::optional<std::string> Decoded(const std::string& stored) const;
};

}  // namespace daifugo
