/*
 * Extends the player card with one player's round result. SetPlayerInfo passes the identity to the
 * base card, which also handles the icon, then formats rank and points into the row's own parts,
 * skipping those that are not there. Build reuses the card's layout and then shifts it to make
 * room for the scores.
 */
#include "foundation/ui/PlayerViewResult.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/Object.h"
#include "foundation/ui/RankMedalView.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

std::string PlayerViewResult::GetRankSpriteName(DfGameRank rank) {
  switch (rank) {
    case DfGameRank::DAIFUGO:
      return "logo_daifugo";
    case DfGameRank::FUGO:
      return "logo_fugo";
    case DfGameRank::HEIMIN:
      return "logo_heimin";
    case DfGameRank::HINMIN:
      return "logo_hinmin";
    case DfGameRank::DAIHINMIN:
      return "logo_daihinmin";
    default:
      throw std::invalid_argument("rank=" + RankName(rank));
  }
}

std::string PlayerViewResult::FormatScore(int points) {
  // Widened before the sign is dropped, because the lowest int has no positive counterpart in int.
  const long long p = points;
  std::string text(1, p < 0 ? '-' : '+');
  text += std::to_string(std::llabs(p));
  text += 'p';
  return text;
}

std::string PlayerViewResult::CreateScoreRound(int pointOfRank, int pointOfBonus) {
  std::string text = FormatScore(pointOfRank);
  // A bonus of zero or less is left out: 3 and 2 give "+3p+2p", 3 and 0 give just "+3p".
  if (pointOfBonus > 0) text += FormatScore(pointOfBonus);
  return text;
}

void PlayerViewResult::SetPlayerInfo(const PlayerResultInfo& player, int playersNum) {
  // The friend id is empty because this row's Build makes no label for it.
  SetPlayer(std::to_string(player.uniqueId), player.name, "");
  if (engine::ui::Sprite* s = rankSp.get())
    s->SetSpriteNamePixelPerfect(GetRankSpriteName(player.rank));
  if (auto* medal = object().GetComponent<RankMedalView>()) medal->SetRank(player.rank, playersNum);
  if (engine::ui::Label* l = scoreRound.get())
    l->SetText(CreateScoreRound(player.pointOfRank, player.pointOfBonus));
  if (engine::ui::Label* l = scoreTotal.get()) l->SetText(std::to_string(player.pointOfGame) + "p");
}

void PlayerViewResult::Build(engine::Object& root) {
  using namespace uibuild;
  auto* view = root.AddComponent<PlayerViewResult>();
  SpriteChild(root, "Base", "ui", "player_rank_base", 600, 112, 0);
  view->rankSp = SpriteChild(root, "Rank", "medal", "logo_daifugo", 120, 48, 2, -230, 0);
  view->rankSp->object().SetLocalScale({0.85f, 0.85f, 1});  // the logos at pixel size, smaller
  RankMedalView::Build(root, -138, 0);
  BuildCard(root, *view, -36);
  // BuildCard put the name at x 184 (-36 + 220) with width 300; narrowed and moved to 106, it
  // clears the score column at 240.
  view->nameLabel->SetWidth(160);
  view->nameLabel->object().SetLocalPosition({106, 0, 0});
  view->nameLabel->SetFontSize(26);
  engine::ui::Label* round = LabelChild(root, "ScoreRound", "", 26, 110, 36, 3, 240, 18);
  round->SetColor(kTextDark);
  engine::ui::Label* total = LabelChild(root, "ScoreTotal", "", 30, 110, 40, 3, 240, -20);
  total->SetColor({0.75f, 0.2f, 0.12f, 1});
  view->scoreRound = round;
  view->scoreTotal = total;
}

}  // namespace daifugo
