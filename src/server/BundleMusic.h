#pragma once
// The music player's tracks as the game-server client serves them: each track is the asset
// bundle of its name, downloaded when needed.

#include "services/MusicTracks.h"

namespace daifugo {

class BundleMusic : public services::MusicTracks {
 public:
  engine::Task LoadClip(const std::string& name, ClipReady ready) override;
};

}  // namespace daifugo
