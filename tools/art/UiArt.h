// Table and screen pieces drawn from a few parameterised kinds: signs, marks, medals, rank
// logos, frames, gauge parts, cursors, glows, nine-slice panels and buttons, text sprites.
#pragma once

#include <optional>

#include "ArtContext.h"
#include "ArtList.h"
#include "Sprite.h"

namespace daifugo::art {

std::optional<Sprite> DrawSign(const ArtContext& ctx, const ArtEntry& e);         // "sign"
std::optional<Sprite> DrawMark(const ArtContext& ctx, const ArtEntry& e);         // "mark"
std::optional<Sprite> DrawSuitIcon(const ArtContext& ctx, const ArtEntry& e);     // "suit"
std::optional<Sprite> DrawMedal(const ArtContext& ctx, const ArtEntry& e);        // "medal"
std::optional<Sprite> DrawMedalBadge(const ArtContext& ctx, const ArtEntry& e);   // "medal_badge"
std::optional<Sprite> DrawRankLogo(const ArtContext& ctx, const ArtEntry& e);     // "logo"
std::optional<Sprite> DrawIconFrame(const ArtContext& ctx, const ArtEntry& e);    // "icon_frame"
std::optional<Sprite> DrawRing(const ArtContext& ctx, const ArtEntry& e);         // "ring"
std::optional<Sprite> DrawDot(const ArtContext& ctx, const ArtEntry& e);          // "dot"
std::optional<Sprite> DrawCursor(const ArtContext& ctx, const ArtEntry& e);       // "cursor"
std::optional<Sprite> DrawGlow(const ArtContext& ctx, const ArtEntry& e);         // "glow"
std::optional<Sprite> DrawPanel(const ArtContext& ctx, const ArtEntry& e);        // "panel"
std::optional<Sprite> DrawButton(const ArtContext& ctx, const ArtEntry& e);       // "button"
std::optional<Sprite> DrawTextButton(const ArtContext& ctx, const ArtEntry& e);   // "text_button"
std::optional<Sprite> DrawLabel(const ArtContext& ctx, const ArtEntry& e);        // "label"
std::optional<Sprite> DrawSubtitle(const ArtContext& ctx, const ArtEntry& e);     // "subtitle"
std::optional<Sprite> DrawFelt(const ArtContext& ctx, const ArtEntry& e);         // "felt"
std::optional<Sprite> DrawSolid(const ArtContext& ctx, const ArtEntry& e);        // "solid"
std::optional<Sprite> DrawVoice(const ArtContext& ctx, const ArtEntry& e);        // "voice"
std::optional<Sprite> DrawModePicture(const ArtContext& ctx, const ArtEntry& e);  // "mode_picture"

}  // namespace daifugo::art
