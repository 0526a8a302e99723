/*
 * Keeps one process-wide master volume and pushes a change to existing sources by setting each
 * source's own volume to itself, which makes it recompute what it sends to the back end.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"

namespace engine {
namespace {
float g_volume = 1.0f;
}

float AudioListener::volume() {
  return g_volume;
}

void AudioListener::SetVolume(float volume) {
  g_volume = std::clamp(volume, 0.0f, 1.0f);
  if (Application::Current() == nullptr) return;
  for (Object* root : Object::Roots()) {
    for (AudioSource* source : root->GetComponentsInChildren<AudioSource>(true)) {
      source->SetVolume(source->volume());
    }
  }
}

}  // namespace engine
