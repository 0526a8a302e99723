// Icons as they come from the game server: IconPicture reads the PNG header and decodes only
// small pictures; a decoded picture always has the header's size within the limits. The
// server's whole-file check (PngHeader::ReadWhole) never takes what the header check refuses.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "server/IconPicture.h"
#include "wire/PngHeader.h"

namespace daifugo::fuzz {
namespace {

void GenerateSeeds(Seeds& seeds) {
  // A 1 x 1 PNG, and one whose header claims a huge picture.
  static const char kTiny[] =
      "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89"
      "\0\0\0\rIDATx\x9c"
      "c\xf8\x0f\0\x01\x01\x01\0\x18\xdd\x8d\xb4\0\0\0\0IEND\xae"
      "B`\x82";
  const std::string tiny(kTiny, sizeof kTiny - 1);
  seeds.Add(tiny);
  std::string huge = tiny;
  huge[16] = '\x7f';
  seeds.Add(huge);
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo;
  const std::string_view bytes = fuzz::AsText(data, size);
  std::uint32_t width = 0, height = 0;
  const bool acceptable = IconPicture::ReadSize(bytes, &width, &height);
  std::uint32_t wholeWidth = 0, wholeHeight = 0;
  if (engine::net::wire::PngHeader::ReadWhole(bytes, &wholeWidth, &wholeHeight)) {
    FUZZ_CHECK(acceptable && wholeWidth == width && wholeHeight == height);
  }
  const auto picture = IconPicture::Decode(bytes);
  if (picture) {
    FUZZ_CHECK(acceptable);
    FUZZ_CHECK(picture->width() == static_cast<int>(width));
    FUZZ_CHECK(picture->height() == static_cast<int>(height));
    FUZZ_CHECK(width <= IconPicture::kMaxSide && height <= IconPicture::kMaxSide);
  }
  return 0;
}
