/*
 * Saves the preference store on entering pause; the resume call does nothing.
 */
#include "foundation/storage/PreferenceFlusher.h"

#include "engine/Preferences.h"

namespace daifugo {

void PreferenceFlusher::OnApplicationPause(bool paused) {
  if (paused) engine::Preferences::Save();
}

}  // namespace daifugo
