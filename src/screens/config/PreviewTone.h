// The options screen's effect-volume preview: a short beep made as WAV bytes in memory.
#pragma once

#include <memory>

namespace engine {
class AudioClip;
}

namespace daifugo {

class PreviewTone {
 public:
  PreviewTone() = delete;
  static constexpr double kSeconds = 0.15;
  static std::shared_ptr<engine::AudioClip> Make();
};

}  // namespace daifugo
