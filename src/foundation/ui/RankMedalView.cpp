/*
 * Turns a rank and a table size into a medal: two lookups pick the sprite names, GetRankNumber
 * works out the digit, and SetRank and SetRankZenkai switch the widgets that Build made. The medal
 * starts hidden and appears once a setter gets a rank other than NONE. Both setters write to the
 * same widgets, so the later call wins, and each one sets or hides the digit and the badge so that
 * nothing of an earlier rank shows through.
 */
#include "foundation/ui/RankMedalView.h"

#include <stdexcept>
#include <string>

#include "engine/Object.h"
#include "foundation/ui/UiArt.h"
#include "foundation/ui/UiBuild.h"
#include "services/GameServer.h"
#include "services/Services.h"

namespace daifugo {
namespace {

using Rank = DfGameRank;

bool InRange(Rank rank) {
  const int r = static_cast<int>(rank);
  return r >= -1 && r <= 4;
}

void Show(const engine::Ref<engine::Object>& o, bool shown) {
  if (engine::Object* p = o.get()) p->SetActive(shown);
}

template <class W>
void ShowWidget(const engine::Ref<W>& w, bool shown) {
  if (W* p = w.get()) p->object().SetActive(shown);
}

const char* MedalName(Rank rank) {
  switch (rank) {
    case Rank::DAIFUGO:
      return "gold_medal";
    case Rank::FUGO:
      return "silver_medal";
    case Rank::HEIMIN:
      return "bronze_medal";
    default:
      return "lower_rank_medal";
  }
}

// Null stands for a rank without a badge; SetRank then hides the badge widget and leaves its old
// sprite name in place.
const char* BadgeName(Rank rank) {
  switch (rank) {
    case Rank::DAIFUGO:
      return "add_gold_medal";
    case Rank::FUGO:
      return "add_silver_medal";
    case Rank::HEIMIN:
      return "add_bronze_medal";
    default:
      return nullptr;
  }
}

}  // namespace

// Smaller tables leave out some ranks, so the enum value alone does not give the position:
// DAIHINMIN is 2 at two players, 3 at three and 4 at four. With five players the values 0 to 4 are
// all in use, and value + 1 is the position.
int RankMedalView::GetRankNumber(DfGameRank rank, int playerNum) {
  const int r = static_cast<int>(rank);
  switch (playerNum) {
    case 2:
      if (rank == Rank::DAIFUGO) return 1;
      if (rank == Rank::DAIHINMIN) return 2;
      break;
    case 3:
      if (rank == Rank::DAIFUGO) return 1;
      if (rank == Rank::HEIMIN) return 2;
      if (rank == Rank::DAIHINMIN) return 3;
      break;
    case 4:
      if (rank == Rank::DAIFUGO) return 1;
      if (rank == Rank::FUGO) return 2;
      if (rank == Rank::HINMIN) return 3;
      if (rank == Rank::DAIHINMIN) return 4;
      break;
    case 5:
      if (r >= 0 && r <= 4) return r + 1;
      break;
    default:
      break;
  }
  // Reached by pairs such as FUGO at three players; the caller still gets a number it can draw.
  services::Services::Server().AddBugLog("GetRankNumber playerNum=" + std::to_string(playerNum) +
                                         ",_rank=" + RankName(rank));
  return r + 1;
}

void RankMedalView::ShowNumber(const std::shared_ptr<engine::BitmapFont>& font, DfGameRank rank,
                               int playerNum) {
  // Without a label GetRankNumber is not called either, so an impossible pair is not logged.
  engine::ui::Label* number = medalNumber.get();
  if (!number) return;
  number->object().SetActive(true);
  number->SetBitmapFont(font);
  number->SetText(std::to_string(GetRankNumber(rank, playerNum)));
}

void RankMedalView::SetRank(DfGameRank rank, int playerNum) {
  // Checked before any widget is touched, so a rejected rank leaves the medal as it was.
  if (!InRange(rank)) throw std::invalid_argument("rank=" + RankName(rank));
  if (rank == Rank::NONE) {
    Show(medalRoot, false);
    return;
  }
  Show(medalRoot, true);
  if (engine::ui::Sprite* s = medalSprite.get()) s->SetSpriteNamePixelPerfect(MedalName(rank));
  // Ranks before HEIMIN show no digit, and the label must be hidden because an earlier call may
  // have left it on. HEIMIN at three players gets the bronze medal, the digit 2 and a badge.
  if (static_cast<int>(rank) >= static_cast<int>(Rank::HEIMIN)) {
    ShowNumber(fontBronze, rank, playerNum);
  } else {
    ShowWidget(medalNumber, false);
  }
  const char* badge = BadgeName(rank);
  ShowWidget(medalRight, badge != nullptr);
  if (engine::ui::Sprite* s = medalRight.get(); s && badge) s->SetSpriteNamePixelPerfect(badge);
}

void RankMedalView::SetRankZenkai(DfGameRank rankZenkai, int playerNum) {
  if (rankZenkai == Rank::NONE) {
    Show(medalRoot, false);
    return;
  }
  Show(medalRoot, true);
  if (engine::ui::Sprite* s = medalSprite.get()) s->SetSpriteNamePixelPerfect("iron_medal");
  ShowNumber(fontGray, rankZenkai, playerNum);
  ShowWidget(medalRight, false);
}

RankMedalView& RankMedalView::Build(engine::Object& root, float x, float y) {
  using namespace uibuild;
  auto* view = root.AddComponent<RankMedalView>();
  view->fontBronze = UiArt::Font("font_bronze");
  view->fontGray = UiArt::Font("font_gray");
  engine::Object* medal = Child(root, "Medal", x, y);
  view->medalRoot = medal;
  view->medalSprite = SpriteChild(*medal, "MedalSprite", "medal", "gold_medal", 64, 64, 4);
  view->medalSprite->MakePixelPerfect();
  // Depths 4, 5 and 6 stack the medal, the badge and the digits, with the digits in front.
  engine::ui::Label* number = LabelChild(*medal, "MedalNumber", "", 26, 40, 30, 6, 0, 0);
  number->overflow = engine::ui::Overflow::ResizeFreely;
  view->medalNumber = number;
  view->medalRight =
      SpriteChild(*medal, "MedalRight", "medal", "add_gold_medal", 32, 32, 5, 30, -6);
  medal->SetActive(false);
  return *view;
}

}  // namespace daifugo
