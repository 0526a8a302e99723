/*
 * Shows the points of a finished practice round. Build lays out a fixed set of rows from a
 * template, CreatePlayData fills the record, and Start draws it once. The record must therefore be
 * made after the window is created but before its Start runs; a later change to playData is not
 * redrawn.
 */
#include "screens/tutorial/RoundResultTutorail.h"

#include <algorithm>
#include <string>

#include "engine/Object.h"
#include "engine/Templates.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/PlayerResultInfo.h"
#include "foundation/ui/PlayerViewResult.h"
#include "foundation/ui/UiBuild.h"
#include "rules/DfGame.h"

namespace daifugo {
namespace {

constexpr int kRows = 5;
// Rows go down from y 240, so the five centres are at 240, 116, -8, -132 and -256.
constexpr float kRowPitch = 124;

PlayerResultInfo InfoOf(const PlayData::Player& p) {
  return PlayerResultInfo{p.uniqueId,     p.name,           p.rank,       p.pointOfRank,
                          p.pointOfBonus, p.pointOfRound(), p.pointOfGame};
}

}  // namespace

void RoundResultTutorail::EnsureRegistered() {
  if (!engine::Templates::Exists(kTemplate)) {
    engine::Templates::Register(std::string(kTemplate), &RoundResultTutorail::Build);
  }
}

void RoundResultTutorail::Build(engine::Object& root) {
  using namespace uibuild;
  root.AddComponent<engine::ui::Panel>()->depth = 70;
  auto* window = root.AddComponent<RoundResultTutorail>();
  // A dim cover that also keeps touches off the table.
  engine::ui::Sprite* cover = SpriteChild(root, "Cover", "ui", "black", 640, 1136, 0);
  cover->SetAlpha(0.55f);
  cover->object().AddComponent<engine::ui::BoxCollider>();
  SpriteChild(root, "Window", "ui", "dialog_window", 620, 760, 1, 0, 20);
  LabelChild(root, "Title", std::string(kTitle), 40, 560, 60, 3, 0, 350)->SetColor(kTextDark);
  for (int i = 0; i < kRows; ++i) {
    engine::Object* row = Child(root, "Player" + std::to_string(i), 0, 240 - kRowPitch * i);
    PlayerViewResult::Build(*row);
    window->playerViews.emplace_back(row->GetComponent<PlayerViewResult>());
  }
  engine::ui::Sprite* next =
      SpriteChild(root, "ButtonNext", "buttons", "b_next", 180, 80, 4, 0, -320);
  next->object().AddComponent<engine::ui::BoxCollider>();
  auto* button = next->object().AddComponent<engine::ui::Button>();
  // The click goes through a Ref, so a press that arrives after the window is destroyed does
  // nothing.
  engine::Ref<RoundResultTutorail> self(window);
  button->onClick += [self] {
    if (RoundResultTutorail* w = self.get()) w->OnButtonNext();
  };
}

void RoundResultTutorail::CreatePlayData(const PlayData::Members& playerInfos, const DfGame& game) {
  // Starting from a new record means a second call replaces the earlier points instead of adding
  // to them.
  playData = PlayData("", playerInfos);
  playData.SetRoundResult(game);
}

void RoundResultTutorail::Start() {
  DrawRows();
}

void RoundResultTutorail::DrawRows() {
  // Sorted as a copy, so playData keeps its own order. The stable sort leaves players of equal
  // rank in that order too.
  std::vector<PlayData::Player> players = playData.playerList;
  std::stable_sort(players.begin(), players.end(),
                   [](const PlayData::Player& a, const PlayData::Player& b) {
                     return static_cast<int>(a.rank) < static_cast<int>(b.rank);
                   });
  const int count = static_cast<int>(players.size());
  for (int i = 0; i < static_cast<int>(playerViews.size()); ++i) {
    PlayerViewResult* view = playerViews[static_cast<std::size_t>(i)].get();
    if (!view) continue;
    // With four players, rows 0 to 3 are filled and row 4 is hidden. Players beyond the number of
    // rows would not be drawn.
    const bool shown = i < count;
    view->object().SetActive(shown);
    if (shown) view->SetPlayerInfo(InfoOf(players[static_cast<std::size_t>(i)]), count);
  }
}

void RoundResultTutorail::OnButtonNext() {
  object().SetActive(false);
}

}  // namespace daifugo
