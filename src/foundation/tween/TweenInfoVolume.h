// Fades the volume of an audio source. The source is held weakly: one that is gone by the
// time of a step is left alone.
#pragma once

#include <memory>

#include "engine/audio/AudioSource.h"
#include "foundation/tween/MyTweenEasing.h"
#include "foundation/tween/TweenInfo.h"

namespace daifugo {

class TweenInfoVolume : public TweenInfo {
 public:
  TweenInfoVolume(const std::shared_ptr<engine::AudioSource>& source, float endVolume, Easing ease)
      : audioSource(source), start(source->volume()), end(endVolume), easing(std::move(ease)) {}
  void Update(float v) override {
    if (auto s = audioSource.lock()) s->SetVolume(easing(start, end, v));
  }

  std::weak_ptr<engine::AudioSource> audioSource;
  float start;
  float end;
  Easing easing;
};

}  // namespace daifugo
