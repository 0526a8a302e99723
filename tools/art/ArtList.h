// The hand-written list of everything the tool makes: atlases with their sprites, banner
// animations, digit fonts, icons and sounds, read from the text files in assets/art.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Colour.h"

namespace daifugo::art {

// One entry: what to draw (`kind`), under which name, with its settings.
struct ArtEntry {
  std::string kind;
  std::string name;
  std::map<std::string, std::string> params;
  int line = 0;

  std::string Get(const std::string& key, const std::string& fallback = "") const;
  int GetInt(const std::string& key, int fallback) const;
  double GetDouble(const std::string& key, double fallback) const;
  // "#RRGGBB" or "RRGGBB".
  Colour GetColour(const std::string& key, Colour fallback) const;
};

struct AtlasEntry {
  enum class Type { kSheet, kBanner, kFont };
  std::string name;
  Type type = Type::kSheet;
  ArtEntry head;                  // the `atlas`, `banner` or `font` line itself
  std::vector<ArtEntry> sprites;  // sheet sprites, in atlas order
};

struct ArtList {
  std::vector<AtlasEntry> atlases;
  std::vector<ArtEntry> icons;
  std::vector<ArtEntry> promos;  // kind "promo": banners of the local ad server
  std::vector<ArtEntry> sounds;  // kinds "se" and "music"
};

// Splits one line into words; a double-quoted word may hold blanks. Comments start with '#'.
std::vector<std::string> SplitWords(std::string_view line);

// Reads sprites.txt and sounds.txt of a folder. On failure returns nothing and sets `error`.
std::optional<ArtList> ReadArtList(const std::string& folder, std::string& error);

// The sprite names a banner atlas holds, in atlas order (frames first).
std::vector<std::string> BannerSpriteNames(const ArtEntry& banner);

}  // namespace daifugo::art
