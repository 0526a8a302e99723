#include "SoundBuilder.h"

namespace daifugo::art {

bool BuildSounds(const ArtList& list, const std::string& outDir, std::string& error) {
  (void)list;
  (void)outDir;
  (void)error;
  return true;
}

}  // namespace daifugo::art
