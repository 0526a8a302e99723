/*
 * Lets one list row switch between three looks without being rebuilt. Build makes the three parts
 * under one root and leaves the separator and the button hidden; SetPlayer, SetSeparator and
 * SetMore then pick a part through ShowPart. A part's active flag doubles as the record of what
 * the row shows, so parts have to be switched through ShowPart and not one by one.
 */
#include "screens/records/PlayerViewRanking.h"

#include <string>

#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "foundation/ui/UiBuild.h"
#include "services/Account.h"
#include "services/GameServer.h"
#include "services/Services.h"

namespace daifugo {

// Parts that don't exist are skipped. A null argument matches none of the others, so it hides
// whatever parts there are.
void PlayerViewRanking::ShowPart(engine::Object* part) {
  for (engine::Object* p : {playerView.get(), recordSeparater.get(), buttonGetMore.get()}) {
    if (p != nullptr) p->SetActive(p == part);
  }
}

void PlayerViewRanking::SetPlayer(const RankingPlayer& player) {
  ShowPart(playerView.get());
  // A refresh with the same id leaves the card and its icon alone. Rank and points are set outside
  // this block, because they can change while the player stays the same.
  if (uniqueId() != player.id) {
    // Comes before the base call, since cancelling afterwards could stop a load begun for the new
    // player.
    CancelLoadIcon();
    PlayerView::SetPlayer(player.id, player.name, "");
    const bool own = player.id == services::Services::Server().OwnAccount().userId;
    if (engine::ui::Sprite* s = back.get()) {
      s->SetSpriteName(own ? "player_rank_base" : "list_player_base");
    }
  }
  SetRank(player.position);
  if (engine::ui::Label* label = pointLabel.get()) {
    label->SetText(std::to_string(player.point) + "p");
  }
}

void PlayerViewRanking::SetSeparator() {
  engine::Object* part = recordSeparater.get();
  // Already on show means nothing to switch and no player icon to cancel. SetMore uses the same
  // test.
  if (part == nullptr || part->activeSelf()) return;
  ShowPart(part);
  CancelLoadIcon();
}

void PlayerViewRanking::SetMore() {
  engine::Object* part = buttonGetMore.get();
  if (part == nullptr || part->activeSelf()) return;
  ShowPart(part);
  CancelLoadIcon();
}

void PlayerViewRanking::SetRank(int rank) {
  if (RankViewGameResult* view = rankView.get()) view->SetRank(rank);
}

void PlayerViewRanking::SetVisible(bool visible) {
  object().SetActive(visible);
}

void PlayerViewRanking::RegisterTemplate() {
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void PlayerViewRanking::Build(engine::Object& root) {
  using namespace uibuild;
  auto* view = root.AddComponent<PlayerViewRanking>();
  engine::Object* player = Child(root, "Player");
  view->back = SpriteChild(*player, "Base", "ui", "list_player_base", 600, 94, 0);
  view->rankView = &RankViewGameResult::Build(*player, -240, 0);
  BuildCard(*player, *view, -140);
  if (engine::ui::TextureWidget* picture = view->icon.get()) picture->SetSize(78, 78);
  view->nameLabel->SetWidth(260);
  // The card's x of -140, a step of 70 and half the width of 260 put the label at x = 60.
  view->nameLabel->object().SetLocalPosition({-140 + 70 + 130, 0, 0});
  engine::ui::Label* point = LabelChild(*player, "Point", "", 30, 140, 44, 3, 220, 0);
  point->SetColor({0.75f, 0.2f, 0.12f, 1});
  // Keeps the closing "p" of scores with different digit counts in one column.
  point->alignment = engine::ui::HAlign::Right;
  view->pointLabel = point;
  view->playerView = player;

  engine::Object* separator = Child(root, "Separator");
  LabelChild(*separator, "Dots", "・・・", 36, 300, 60, 1)->SetColor({0.85f, 0.87f, 0.9f, 1});
  view->recordSeparater = separator;

  // onGetMore is read at each click, so the owner can set it after Build; until then a click does
  // nothing.
  engine::ui::Button* more =
      ButtonChild(root, "More", "button_orange", "もっと見る", 320, 84, 1, 0, 0, [view] {
        if (view->onGetMore) view->onGetMore();
      });
  view->buttonGetMore = &more->object();
  // Both must start hidden: SetSeparator and SetMore return early when their part is active, which
  // would leave the player part on screen beside it.
  separator->SetActive(false);
  more->object().SetActive(false);
}

}  // namespace daifugo
