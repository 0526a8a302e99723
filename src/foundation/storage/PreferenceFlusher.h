// Flushes the preference store when the app is paused: a phone may end a paused app without
// another word, and values set without auto-save would be lost. (The engine itself flushes
// the store at quit.) Made by the first preference write of a run.
#pragma once

#include "foundation/storage/SingletonComponent.h"

namespace daifugo {

class PreferenceFlusher : public SingletonComponent<PreferenceFlusher> {
 protected:
  void OnApplicationPause(bool paused) override;
};

}  // namespace daifugo
