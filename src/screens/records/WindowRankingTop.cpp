#include "screens/records/WindowRankingTop.h"

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "foundation/ui/UiBuild.h"
#include "screens/records/RankingController.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {

void WindowRankingTop::Start() {
  if (ctl.get() != nullptr) return;
  if (engine::Object* o = engine::Object::FindWithTag("GameController")) {
    ctl = o->GetComponent<RankingController>();
  }
}

void WindowRankingTop::OnBack() {
  services::Services::Screen().LoadLevel("Title", false, false);
}

void WindowRankingTop::OnFreeRule() {
  if (RankingController* c = ctl.get()) c->OpenRanking(RankingData::RuleType::Free);
  object().SetActive(false);
}

void WindowRankingTop::OnEventRule() {
  if (RankingController* c = ctl.get()) c->OpenRanking(RankingData::RuleType::Event);
  object().SetActive(false);
}

WindowRankingTop& WindowRankingTop::Build(engine::Object& root) {
  using namespace uibuild;
  auto* window = root.AddComponent<WindowRankingTop>();
  ButtonChild(root, "ButtonFree", "button_blue", "フリールール ランキング", 460, 100, 2, 0, 120,
              [window] { window->OnFreeRule(); });
  ButtonChild(root, "ButtonEvent", "button_orange", "イベントルール ランキング", 460, 100, 2, 0,
              -20, [window] { window->OnEventRule(); });
  ButtonChild(root, "ButtonBack", "button_gray", "戻る", 220, 80, 2, 0, -490,
              [window] { window->OnBack(); });
  root.SetActive(false);
  return *window;
}

}  // namespace daifugo
