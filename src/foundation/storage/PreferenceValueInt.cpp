/*
 * Passes the integer through unchanged in both directions, handing the default to the store as the
 * read's fallback.
 */
#include "foundation/storage/PreferenceValueInt.h"

#include "engine/Preferences.h"

namespace daifugo {

std::int32_t PreferenceValueInt::GetValue() const {
  return engine::Preferences::GetInt(key, defaultValue);
}

void PreferenceValueInt::SetValue(const std::int32_t& newValue) {
  engine::Preferences::SetInt(key, newValue);
}

}  // namespace daifugo
