#pragma once
// What the music player calls of the game-server client: a music track from the downloaded asset
// bundles. Every method has one comment line and no body: services::AbsentMusicTracks is the
// implementation in force until the app installs the real one (the tracks of the music folder).

#include <functional>
#include <memory>
#include <string>

#include "engine/Task.h"

namespace engine {
class AudioClip;
}

namespace daifugo::services {

class MusicTracks {
 public:
  using ClipReady = std::function<void(std::shared_ptr<engine::AudioClip> clip)>;

  virtual ~MusicTracks() = default;

  // Loads the track of that name and returns the load's frame task. ready gets the clip when
  // it arrives, now or in a later frame; a failed load calls it with none or ends its task
  // without calling it. An empty task means the answer came at once.
  virtual engine::Task LoadClip(const std::string& name, ClipReady ready) = 0;
};

}  // namespace daifugo::services
