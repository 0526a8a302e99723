/*
 * Captures the source's volume once, at construction, so every update eases from that fixed start,
 * whatever else changed the volume in between.
 */
#include "foundation/sound/SourceVolumeTween.h"

#include <utility>

namespace daifugo {

SourceVolumeTween::SourceVolumeTween(engine::AudioSource& source, float endVolume, Easing easing)
    : source_(&source), start_(source.volume()), end_(endVolume), easing_(std::move(easing)) {}

void SourceVolumeTween::Update(float v) {
  if (engine::AudioSource* s = source_.get()) s->SetVolume(easing_(start_, end_, v));
}

}  // namespace daifugo
