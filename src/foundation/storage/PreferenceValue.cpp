/*
 * Forwards the store flush and the pause hook, keeping the engine out of the template header.
 */
#include "foundation/storage/PreferenceValue.h"

#include "engine/Preferences.h"
#include "foundation/storage/PreferenceFlusher.h"

namespace daifugo {

void FlushPreferenceStore() {
  engine::Preferences::Save();
}

void EnsurePauseFlush() {
  PreferenceFlusher::CreateInstance();
}

}  // namespace daifugo
