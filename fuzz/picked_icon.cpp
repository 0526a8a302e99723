// Pictures the user picks as his icon: whatever the file holds, PickedIcon either refuses it
// or hands back a PNG that decodes to a picture of at most the icon size.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "engine/render/Texture.h"
#include "screens/PickedIcon.h"

namespace daifugo::fuzz {
namespace {

void GenerateSeeds(Seeds& seeds) {
  for (const auto& [width, height] : {std::pair{1, 1}, std::pair{300, 20}}) {
    const std::vector<std::uint8_t> png = engine::Texture(width, height, 0xFF80C0E0).EncodePng();
    seeds.Add(std::string(png.begin(), png.end()));
  }
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo;
  const auto fitted = PickedIcon::Normalize(std::span<const std::uint8_t>(data, size));
  if (fitted) {
    const auto picture = engine::Texture::FromImageBytes(*fitted);
    FUZZ_CHECK(picture != nullptr);
    FUZZ_CHECK(picture->width() <= PickedIcon::kMaxSide);
    FUZZ_CHECK(picture->height() <= PickedIcon::kMaxSide);
  }
  return 0;
}
