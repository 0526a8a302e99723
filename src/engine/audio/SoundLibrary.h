// Effect sounds and music tracks of the asset folder by name: "se_touch" is
// assets/sound/se_touch.wav (or .ogg), "bgm_title_menu" assets/music/bgm_title_menu.wav
// (or .ogg), streamed while it plays.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundLibrary {
 public:
  // Null when the name is unsafe or no file of that name exists.
  static std::shared_ptr<AudioClip> Effect(const std::string& name);
  static std::shared_ptr<AudioClip> Music(const std::string& name);
};

}  // namespace engine
