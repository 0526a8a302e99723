/*
 * Builds a hidden round pop-up with a fixed row of card slots and later fills it from one play
 * record. Create makes the widgets and leaves the root inactive; Open then writes the header and
 * gives each shown player the card of the same index. Both buttons call back into the component on
 * the root, and back destroys that root, so a pop-up cannot be opened again after it.
 */
#include "screens/records/WindowPlayDataDetail.h"

#include <stdexcept>

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/PlayerViewResult.h"
#include "foundation/ui/UiBuild.h"
#include "records/RecordTime.h"
#include "services/Ads.h"
#include "services/Services.h"

namespace daifugo {

// Friends and Password share one text. The switch has no default, so a value outside the listed
// modes, for example one cast from a stored integer, drops out of it and reaches the throw.
std::string WindowPlayDataDetail::ModeText(PlayData::Mode mode) {
  switch (mode) {
    case PlayData::Mode::Zenkoku:
      return "全国対戦";
    case PlayData::Mode::Friends:
    case PlayData::Mode::Password:
      return "友達と対戦";
    case PlayData::Mode::Standalone:
      return "一人で練習";
  }
  throw std::invalid_argument("mode=" + std::to_string(static_cast<int>(mode)));
}

std::string WindowPlayDataDetail::HeaderText(const PlayData& playData) {
  return RecordTime::DisplayDate(playData.time) + "\r\n" + ModeText(playData.mode) +
         " ROUND:" + std::to_string(playData.round) + "\r\n";
}

void WindowPlayDataDetail::Open(const PlayData& playData) {
  // Made before anything is changed, because ModeText can throw: on an unknown mode the banner
  // stays visible and the pop-up stays closed.
  const std::string text = HeaderText(playData);
  services::Services::Ad().SetVisibleKestrel(false);
  object().SetActive(true);
  if (header != nullptr) header->SetText(text);
  const int count = static_cast<int>(playData.playerList.size());
  for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
    PlayerViewResult* card = cards[static_cast<size_t>(i)];
    // With three players, cards 0 to 2 are shown and cards 3 and 4 are hidden. Players beyond the
    // last card get none.
    card->object().SetActive(i < count);
    if (i >= count) continue;
    const PlayData::Player& p = playData.playerList[static_cast<size_t>(i)];
    card->SetPlayerInfo(PlayerResultInfo{p.uniqueId, p.name, p.rank, p.pointOfRank, p.pointOfBonus,
                                         p.pointOfRound(), p.pointOfGame},
                        count);
  }
}

void WindowPlayDataDetail::OnButtonBack() {
  services::Services::Ad().SetVisibleKestrel(true);
  engine::Object::Destroy(&object());
}

WindowPlayDataDetail* WindowPlayDataDetail::Create(engine::Object& parent) {
  using namespace uibuild;
  engine::Object* root = Child(parent, "WindowPlayDataDetail");
  root->AddComponent<engine::ui::Panel>()->depth = 50;
  engine::ui::Sprite* shade = SpriteChild(*root, "Background", "ui", "white", 2000, 3000, -2);
  shade->SetColor({0, 0, 0, 0.6f});
  shade->object().AddComponent<engine::ui::BoxCollider>();
  // Below the cards, whose own backgrounds are at depth 0.
  SpriteChild(*root, "Frame", "ui", "list_player_base", 630, 860, -1);
  auto* window = root->AddComponent<WindowPlayDataDetail>();
  window->header = LabelChild(*root, "Header", "", 28, 580, 90, 2, 0, 350);
  window->header->SetColor(kTextDark);
  for (int i = 0; i < kCards; ++i) {
    auto* card = CreateTemplate::Create<PlayerViewResult>(root, PlayerViewResult::kTemplate);
    card->object().SetName("Card" + std::to_string(i));
    // The cards are stacked 120 apart from the top: y is 250, 130, 10, -110 and -230.
    card->object().SetLocalPosition({0, 250 - 120 * static_cast<float>(i), 0});
    window->cards.push_back(card);
  }
  ButtonChild(*root, "ButtonReplay", "button_gray", "リプレイ", 220, 76, 3, -130, -370,
              [window] { window->OnButtonReplay(); });
  ButtonChild(*root, "ButtonBack", "button_blue", "戻る", 220, 76, 3, 130, -370,
              [window] { window->OnButtonBack(); });
  root->SetActive(false);
  return window;
}

}  // namespace daifugo
