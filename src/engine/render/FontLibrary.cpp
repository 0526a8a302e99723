/*
 * Settles on one font path at construction, then opens that file lazily, once per requested pixel
 * size, with Get looking in the map first.
 */
#include "engine/render/FontLibrary.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

FontLibrary::FontLibrary(std::string fontPath) : fontPath_(std::move(fontPath)) {}

std::string FontLibrary::DefaultFontPath() {
  // A variable set to an empty string counts as unset; any other value is returned without
  // checking that the file exists.
  if (const char* env = std::getenv("DAIFUGO_FONT"); env && *env) return env;
  static const char* const kCandidates[] = {
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Medium.ttc",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
      "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
  };
  // The error_code overload keeps exists() from throwing; a path that can't be examined is passed
  // over.
  std::error_code ec;
  for (const char* path : kCandidates) {
    if (std::filesystem::exists(path, ec)) return path;
  }
  return kCandidates[0];
}

const TrueTypeFont* FontLibrary::Get(int pixelSize) {
  auto it = faces_.find(pixelSize);
  // A null face is stored too, so a size that failed isn't tried again.
  if (it == faces_.end())
    it = faces_.emplace(pixelSize, TrueTypeFont::Open(fontPath_, pixelSize)).first;
  return it->second.get();
}

FontLibrary& FontLibrary::Shared() {
  static FontLibrary library;
  return library;
}

}  // namespace engine
