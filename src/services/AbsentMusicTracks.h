#pragma once
// The music tracks in force while the app has installed none (the tracks of the music folder):
// the interface's safe answers, and a log line for each duty that cannot be done. Test fakes
// derive from it and override what they need.

#include "services/MusicTracks.h"

namespace daifugo::services {

class AbsentMusicTracks : public MusicTracks {
 public:
  engine::Task LoadClip(const std::string& name, ClipReady ready) override;
};

}  // namespace daifugo::services
