// The app's master volume: every audio source plays at its own volume times this one. A
// full-screen ad silences the app through it and restores it afterwards.
#pragma once

namespace engine {

class AudioListener {
 public:
  static float volume();
  // Clamped to [0, 1]; re-applies the volume of every live source at once.
  static void SetVolume(float volume);
};

}  // namespace engine
