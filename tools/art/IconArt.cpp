#include "IconArt.h"

namespace daifugo::art {

Image DrawIcon(const ArtContext& ctx, const ArtEntry& icon) {
  (void)ctx;
  (void)icon;
  return Image(kIconSize, kIconSize);
}

}  // namespace daifugo::art
