#include "services/AbsentMusicTracks.h"

#include "engine/Log.h"
#include "engine/audio/SoundLibrary.h"

namespace daifugo::services {

engine::Task AbsentMusicTracks::LoadClip(const std::string& name, ClipReady ready) {
  // Without the bundles the tracks are read from the music folder at once. A missing track is
  // a warning, not an error: errors in the log end online play.
  std::shared_ptr<engine::AudioClip> clip = engine::SoundLibrary::Music(name);
  if (!clip) engine::LogWarning("SoundManager: no music track " + name);
  ready(std::move(clip));
  return {};
}

}  // namespace daifugo::services
