/*
 * Looks up an entry's kind in a table of drawing routines and runs the match. An unknown kind and
 * a routine that returns nothing both end as an empty result with a message naming the entry's
 * line.
 */
#include "SheetArt.h"

#include <functional>
#include <map>

#include "CardArt.h"
#include "UiArt.h"

namespace daifugo::art {
namespace {

using Drawer = std::function<std::optional<Sprite>(const ArtContext&, const ArtEntry&)>;

// Adapts routines that yield a bare picture to the table's signature, passing an empty picture on
// as an empty sprite.
std::optional<Sprite> Plain(const ArtEntry& e, std::optional<Image> img) {
  if (!img) return std::nullopt;
  return Sprite{e.name, std::move(*img), std::nullopt};
}

// Built on the first call and shared afterwards. A new kind needs just a row here, with a callable
// matching Drawer.
const std::map<std::string, Drawer>& Drawers() {
  static const std::map<std::string, Drawer> drawers = {
      {"card",
       [](const ArtContext& c, const ArtEntry& e) { return Plain(e, DrawCardFace(c, e.name)); }},
      {"card_back",
       [](const ArtContext& c, const ArtEntry& e) { return Plain(e, DrawCardBack(c)); }},
      {"sign", DrawSign},
      {"mark", DrawMark},
      {"suit", DrawSuitIcon},
      {"medal", DrawMedal},
      {"medal_badge", DrawMedalBadge},
      {"logo", DrawRankLogo},
      {"icon_frame", DrawIconFrame},
      {"ring", DrawRing},
      {"dot", DrawDot},
      {"cursor", DrawCursor},
      {"glow", DrawGlow},
      {"panel", DrawPanel},
      {"button", DrawButton},
      {"text_button", DrawTextButton},
      {"label", DrawLabel},
      {"subtitle", DrawSubtitle},
      {"felt", DrawFelt},
      {"solid", DrawSolid},
      {"voice", DrawVoice},
      {"mode_picture", DrawModePicture},
  };
  return drawers;
}

}  // namespace

std::optional<Sprite> DrawSheetSprite(const ArtContext& ctx, const ArtEntry& entry,
                                      std::string& error) {
  const auto& drawers = Drawers();
  auto it = drawers.find(entry.kind);
  if (it == drawers.end()) {
    error = "line " + std::to_string(entry.line) + ": unknown kind '" + entry.kind + "'";
    return std::nullopt;
  }
  std::optional<Sprite> s = it->second(ctx, entry);
  // The routine itself reports no reason, so the message can only name the sprite. On success
  // `error` is left as it was.
  if (!s) error = "line " + std::to_string(entry.line) + ": cannot draw '" + entry.name + "'";
  return s;
}

}  // namespace daifugo::art
