// Asset bundles as they come from the resource server: AssetBundle::Parse refuses malformed
// bytes without reading outside them, and a parsed bundle packs back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/AssetBundle.h"

namespace daifugo::fuzz {
namespace {

void GenerateSeeds(Seeds& seeds) {
  engine::AssetBundle bundle;
  bundle.Add("kakumei.atlas", "PopUp_text_kakumei_00 0 0 400 170\n");
  bundle.Add("kakumei.png", std::string("\x89PNG\r\n\x1a\n", 8));
  seeds.Add(bundle.Pack());
  engine::AssetBundle music;
  music.Add("bgm_title_menu.wav", "RIFF");
  seeds.Add(music.Pack());
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = daifugo::fuzz::AsText(data, size);
  const auto bundle = engine::AssetBundle::Parse(bytes);
  if (bundle) FUZZ_CHECK(bundle->Pack() == bytes);
  return 0;
}
