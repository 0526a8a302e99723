#include "foundation/ui/UISceneTitle.h"

#include <stdexcept>

#include "engine/Object.h"
#include "engine/ui/Sprite.h"
#include "foundation/Utility.h"
#include "services/OnlinePlay.h"
#include "services/Services.h"

namespace daifugo {
namespace {

std::string ByMode(int mode) {
  switch (mode) {
    case 0:
      return "subtitle_national_battle";
    case 1:
    case 2:
      return "subtitle_friend";
    case 3:
      return "subtitle_solo";
  }
  throw std::invalid_argument("unsupport mode=" + std::to_string(mode));
}

}  // namespace

std::string UISceneTitle::GetSpriteName(std::string_view scene, int lobbyMode) {
  if (scene == "Ranking") return "subtitle_ranking";
  if (scene == "Friends") return "subtitle_friend_list";
  if (scene == "Config") return "subtitle_option";
  if (scene == "Jisseki") return "subtitle_record";
  if (scene == "Rule") return "subtitle_rule_setting";
  if (scene == "Lobby" || scene == "GameResult") return ByMode(lobbyMode);
  throw std::invalid_argument("unsupport level name=" + std::string(scene));
}

void UISceneTitle::Start() {
  if (auto* sprite = object().GetComponent<engine::ui::Sprite>())
    sprite->SetSpriteName(GetSpriteName(Utility::loadedLevelName(),
                                        static_cast<int>(services::Services::Online().Mode())));
}

}  // namespace daifugo
