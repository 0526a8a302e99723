/*
 * Draws the atlases of an art list on up to six threads, then the icons and promo pictures one by
 * one, and saves them in folders below the output folder. BuildAtlas turns one entry into packed
 * sprites; BuildAll runs it from workers that take indices from a shared counter and fill separate
 * result slots. The drawing routines run at the same time on the same ctx_, so they must not
 * change shared state.
 */
#include "ArtBuilder.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "BannerArt.h"
#include "FontArt.h"
#include "IconArt.h"
#include "PromoArt.h"
#include "SheetArt.h"

namespace daifugo::art {

// A sheet fails as soon as one sprite cannot be drawn. Banners and fonts are drawn from the head
// line alone, and for them an empty result is the failure. `out` is filled on success only.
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
  // Atlases are independent: draw them on a few threads, then write them in list order.
  const size_t n = list.atlases.size();
  std::vector<BuiltAtlas> results(n);
  std::vector<std::string> errors(n);
  // Chars and not bools, because vector<bool> packs its elements into shared bytes and threads
  // writing neighbouring ones would race.
  std::vector<char> ok(n, 0);
  std::atomic<size_t> next{0};
  auto work = [&] {
    // Each increment hands out an index once, so no slot has two writers, and a thread done with a
    // small atlas simply takes the next.
    for (size_t i = next++; i < n; i = next++) {
      ok[i] = BuildAtlas(list.atlases[i], results[i], errors[i]) &&
              WriteAtlas(atlasDir, results[i].name, results[i].packed,
                         list.atlases[i].type == AtlasEntry::Type::kBanner ? 5 : 8);
      // WriteAtlas is given no error string, so its failure is put into words here.
      if (!ok[i] && errors[i].empty()) errors[i] = "cannot write atlas " + results[i].name;
    }
  };
  // hardware_concurrency may return 0 when the count is unknown, which becomes 1; 16 becomes 6.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  // The workers refer to locals of this function, and their results may be read only after the
  // join.
  for (std::thread& t : pool) t.join();
  // Walks in list order, whichever thread finished first, so the earliest failing entry is the one
  // reported. Atlases before it are already in `built`.
  for (size_t i = 0; i < n; ++i) {
    if (!ok[i]) {
      error = errors[i];
      return false;
    }
    built.push_back(std::move(results[i]));
  }
  for (const ArtEntry& icon : list.icons) {
    if (!SavePng(iconDir + "/" + icon.name + ".png", DrawIcon(ctx_, icon))) {
      error = "cannot write icon " + icon.name;
      return false;
    }
  }
  const std::string promoDir = outDir + "/promo";
  std::filesystem::create_directories(promoDir);
  for (const ArtEntry& promo : list.promos) {
    if (!SavePng(promoDir + "/" + promo.name + ".png", DrawPromo(ctx_, promo))) {
      error = "cannot write promo banner " + promo.name;
      return false;
    }
  }
  return true;
}

}  // namespace daifugo::art
