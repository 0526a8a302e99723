// Synthesises every effect sound and music track of the list as 16-bit PCM WAV files.
#pragma once

#include <string>

#include "ArtList.h"

namespace daifugo::art {

// Writes `outDir`/sound/NAME.wav for each "se" entry and `outDir`/music/NAME.wav for each
// "music" entry; false with `error` set on an unknown recipe or a write failure.
bool BuildSounds(const ArtList& list, const std::string& outDir, std::string& error);

}  // namespace daifugo::art
