#include "foundation/storage/PreferenceValueString.h"

#include <exception>
#include <set>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "rules/Base64.h"
#include "rules/Utf8.h"

namespace daifugo {
namespace {

// Keys whose damaged value has been reported in this process.
bool FirstReport(const std::string& key) {
  static std::set<std::string> reported;
  return reported.insert(key).second;
}

std::string DecodeBase64Text(const std::string& stored) {
  const std::vector<std::uint8_t> bytes = Base64::Decode(stored);
  std::string text(bytes.begin(), bytes.end());
  if (!Utf8::IsValid(text)) throw std::invalid_argument("not UTF-8");
  return text;
}

}  // namespace

std::optional<std::string> PreferenceValueString::Decoded(const std::string& stored) const {
  try {
    return DecodeBase64Text(stored);
  } catch (const std::exception& e) {
    if (FirstReport(key)) {
      engine::LogError("PreferenceValueString: damaged value of " + key + ": " + e.what());
    }
  }
  return std::nullopt;
}

std::string PreferenceValueString::GetValue() const {
  // A missing key (or one holding another kind) gives the default, which passes through
  // the decoding like a stored text.
  const std::string stored = engine::Preferences::GetString(key, defaultValue);
  if (!useBase64) return stored;
  if (auto text = Decoded(stored)) return *text;
  if (stored == defaultValue) return defaultValue;  // a default that is not Base64 itself
  return Decoded(defaultValue).value_or(defaultValue);
}

void PreferenceValueString::SetValue(const std::string& newValue) {
  if (!useBase64) {
    engine::Preferences::SetString(key, newValue);
    return;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(newValue.data());
  engine::Preferences::SetString(key, Base64::Encode({bytes, newValue.size()}));
}

}  // namespace daifugo
