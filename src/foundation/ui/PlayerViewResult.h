// A row of the round result window and of the result screen's round detail: the player card
// with the rank logo, the rank medal, the round score and the game total.
#pragma once

#include <string>

#include "engine/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/PlayerResultInfo.h"
#include "foundation/ui/PlayerView.h"

namespace daifugo {

class PlayerViewResult : public PlayerView {
 public:
  static constexpr const char* kTemplate = "PlayerViewResult";
  // Always signed: +3p, +0p, -2p.
  static constexpr const char* SCORE_FORMAT = "{0:+0;-0}p";

  engine::Ref<engine::ui::Sprite> rankSp;
  engine::Ref<engine::ui::Label> scoreRound;
  engine::Ref<engine::ui::Label> scoreTotal;

  void SetPlayerInfo(const PlayerResultInfo& player, int playersNum);
  // Any round-record player with the same fields.
  template <class P>
  void SetPlayerInfo(const P& player, int playersNum) {
    SetPlayerInfo(PlayerResultInfo{static_cast<std::int32_t>(player.uniqueId), player.name,
                                   player.rank, player.pointOfRank, player.pointOfBonus,
                                   player.pointOfRound, player.pointOfGame},
                  playersNum);
  }

  // Throws std::invalid_argument("rank=...") for NONE or an unknown rank.
  static std::string GetRankSpriteName(DfGameRank rank);
  static std::string FormatScore(int points);
  static std::string CreateScoreRound(int pointOfRank, int pointOfBonus);

  static void Build(engine::Object& root);
};

}  // namespace daifugo
