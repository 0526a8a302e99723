// A tween entry that moves an audio source component's volume. The source is held by Ref, so
// a source destroyed while the tween runs is left alone instead of being written through a
// dangling pointer.
#pragma once

#include "engine/Ref.h"
#include "engine/audio/AudioSource.h"
#include "foundation/tween/MyTweenEasing.h"
#include "foundation/tween/TweenInfo.h"

namespace daifugo {

class SourceVolumeTween : public TweenInfo {
 public:
  SourceVolumeTween(engine::AudioSource& source, float endVolume, Easing easing);
  void Update(float v) override;

 private:
  engine::Ref<engine::AudioSource> source_;
  float start_;
  float end_;
  Easing easing_;
};

}  // namespace daifugo
