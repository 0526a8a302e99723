/*
 * Lets the user pick a rule and passes the pick to RankingController. Build lays the pop-up out
 * hidden, and both rule buttons open their ranking first and then hide the chooser, which is not
 * destroyed and can be shown again. Back leaves the scene without touching the controller.
 */
#include "screens/records/WindowRankingTop.h"

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "foundation/ui/ModalFrame.h"
#include "foundation/ui/UiBuild.h"
#include "screens/records/RankingController.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {

void WindowRankingTop::Start() {
  // A controller assigned beforehand is kept; otherwise it is looked up on the object tagged
  // "GameController". If neither gives one, ctl stays empty and the rule buttons merely hide the
  // chooser.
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
  // A pop-up over the ranking window, which it covers until a ranking is chosen.
  const ModalFrame frame =
      ModalFrame::Build(root, {.depth = 60, .dimAlpha = 0.85f, .width = 560, .height = 440});
  auto* window = root.AddComponent<WindowRankingTop>();
  engine::Object& w = *frame.window;
  ButtonChild(w, "ButtonFree", "button_blue", "フリールール ランキング", 460, 100, 3, 0, 120,
              [window] { window->OnFreeRule(); });
  ButtonChild(w, "ButtonEvent", "button_orange", "イベントルール ランキング", 460, 100, 3, 0, -10,
              [window] { window->OnEventRule(); });
  ButtonChild(w, "ButtonBack", "button_gray", "戻る", 220, 80, 3, 0, -140,
              [window] { window->OnBack(); });
  root.SetActive(false);
  return *window;
}

}  // namespace daifugo
