#include "ArtBuilder.h"

#include <filesystem>

#include "BannerArt.h"
#include "FontArt.h"
#include "IconArt.h"
#include "SheetArt.h"

namespace daifugo::art {

bool ArtBuilder::BuildAtlas(const AtlasEntry& entry, BuiltAtlas& out, std::string& error) const {
  std::vector<Sprite> sprites;
  switch (entry.type) {
    case AtlasEntry::Type::kSheet:
      for (const ArtEntry& e : entry.sprites) {
        std::optional<Sprite> s = DrawSheetSprite(ctx_, e, error);
        if (!s) return false;
        sprites.push_back(std::move(*s));
      }
      break;
    case AtlasEntry::Type::kBanner:
      sprites = DrawBanner(ctx_, entry.head);
      break;
    case AtlasEntry::Type::kFont:
      sprites = DrawDigitFont(ctx_, entry.head);
      break;
  }
  if (sprites.empty()) {
    error = "atlas '" + entry.name + "' has no sprites";
    return false;
  }
  out.name = entry.name;
  out.packed = Pack(sprites);
  return true;
}

bool ArtBuilder::BuildAll(const ArtList& list, const std::string& outDir,
                          std::vector<BuiltAtlas>& built, std::string& error) const {
  const std::string atlasDir = outDir + "/atlas", iconDir = outDir + "/icon";
  std::filesystem::create_directories(atlasDir);
  std::filesystem::create_directories(iconDir);
  for (const AtlasEntry& entry : list.atlases) {
    BuiltAtlas b;
    if (!BuildAtlas(entry, b, error)) return false;
    if (!WriteAtlas(atlasDir, b.name, b.packed)) {
      error = "cannot write atlas " + b.name;
      return false;
    }
    built.push_back(std::move(b));
  }
  for (const ArtEntry& icon : list.icons) {
    if (!SavePng(iconDir + "/" + icon.name + ".png", DrawIcon(ctx_, icon))) {
      error = "cannot write icon " + icon.name;
      return false;
    }
  }
  return true;
}

}  // namespace daifugo::art
