// Draws every atlas and icon of the list and writes them below the output folder.
#pragma once

#include <string>
#include <vector>

#include "ArtContext.h"
#include "ArtList.h"
#include "AtlasPacker.h"

namespace daifugo::art {

struct BuiltAtlas {
  std::string name;
  PackedAtlas packed;
};

class ArtBuilder {
 public:
  explicit ArtBuilder(const ArtContext& ctx) : ctx_(ctx) {}

  // Draws one atlas of the list; false with `error` set when an entry cannot be drawn.
  bool BuildAtlas(const AtlasEntry& entry, BuiltAtlas& out, std::string& error) const;
  // Draws and writes every atlas to `outDir`/atlas and every icon to `outDir`/icon.
  bool BuildAll(const ArtList& list, const std::string& outDir, std::vector<BuiltAtlas>& built,
                std::string& error) const;

 private:
  const ArtContext& ctx_;
};

}  // namespace daifugo::art
