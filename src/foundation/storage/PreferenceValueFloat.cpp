/*
 * Reads and writes the float directly; the default goes along with the read as the store's
 * fallback.
 */
#include "foundation/storage/PreferenceValueFloat.h"

#include "engine/Preferences.h"

namespace daifugo {

float PreferenceValueFloat::GetValue() const {
  return engine::Preferences::GetFloat(key, defaultValue);
}

void PreferenceValueFloat::SetValue(const float& newValue) {
  engine::Preferences::SetFloat(key, newValue);
}

}  // namespace daifugo
