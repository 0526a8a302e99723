/*
 * Maps a flag to an integer in both directions; the default becomes 1 or 0 too, so comparing with
 * 1 restores it.
 */
#include "foundation/storage/PreferenceValueBool.h"

#include "engine/Preferences.h"

namespace daifugo {

bool PreferenceValueBool::GetValue() const {
  return engine::Preferences::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PreferenceValueBool::SetValue(const bool& newValue) {
  engine::Preferences::SetInt(key, newValue ? 1 : 0);
}

}  // namespace daifugo
