#include "BannerArt.h"

namespace daifugo::art {

std::vector<Sprite> DrawBanner(const ArtContext& ctx, const ArtEntry& banner) {
  (void)ctx;
  std::vector<Sprite> out;
  for (const std::string& n : BannerSpriteNames(banner)) out.push_back({n, Image(8, 8), std::nullopt});
  return out;
}

}  // namespace daifugo::art
