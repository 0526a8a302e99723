/*
 * Sets up the ranking scene and decides which ranking it opens with. Another scene can leave a
 * request in targetMaster before loading this one; Start consumes it, or falls back to the free
 * rule when there is none. BuildScene creates the windows and stores them in Refs, and the open
 * methods set the tip and then act on their window if it exists.
 */
#include "screens/records/RankingController.h"

#include <string>

#include "engine/Object.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/SceneRoot.h"
#include "foundation/ui/ScreenFitters.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"
#include "screens/records/PlayerViewRanking.h"
#include "screens/records/WindowRanking.h"
#include "screens/records/WindowRankingTop.h"

namespace daifugo {

// A function-local static, so the request doesn't belong to any controller instance and can be
// written before one exists. Returning a reference lets callers both set and clear it.
std::optional<RankingMasterData>& RankingController::targetMaster() {
  static std::optional<RankingMasterData> target;
  return target;
}

void RankingController::Start() {
  std::optional<RankingMasterData>& target = targetMaster();
  if (target) {
    // Copied first, because reset destroys the value that target refers to. Clearing it makes the
    // next visit without a request open the free ranking instead of repeating this one.
    const RankingMasterData master = *target;
    target.reset();
    SetTip(kTipPeriod);
    if (WindowRanking* window = windowRanking.get()) window->Open(this, master);
    return;
  }
  OpenRanking(RankingData::RuleType::Free);
}

void RankingController::SetTip(std::string_view text) {
  if (engine::ui::Label* label = tips.get()) label->SetText(std::string(text));
}

void RankingController::OpenRanking(RankingData::RuleType ruleType) {
  SetTip(kTipPeriod);
  if (WindowRanking* window = windowRanking.get()) window->Open(this, ruleType);
}

void RankingController::OpenTop() {
  SetTip(kTipTop);
  if (WindowRankingTop* top = windowRankingTop.get()) top->object().SetActive(true);
}

// Gives null when there is no cache, so callers have to check the result.
DialogConnecting* RankingController::dialogConnecting() {
  TemplateCache* templates = cache.get();
  return templates != nullptr ? templates->Get<DialogConnecting>() : nullptr;
}

void RankingController::BuildScene() {
  using namespace uibuild;
  engine::Object* uiRoot = &SceneRoot::BuildUi();
  auto* controller = &SceneRoot::BuildController<RankingController>("RankingController");
  controller->cache = controller->object().AddComponent<TemplateCache>();

  engine::ui::Sprite* background = SpriteChild(*uiRoot, "Background", "ui", "white", 640, 1136, 0);
  background->SetColor(engine::Color::FromBytes(38, 50, 64));
  SpriteChild(*uiRoot, "Title", "screens", "subtitle_ranking", 320, 72, 1, 0, 510);
  engine::ui::Label* tip = LabelChild(*uiRoot, "Tips", "", 22, 600, 64, 1, 0, 435);
  tip->SetColor({0.85f, 0.87f, 0.9f, 1});
  controller->tips = tip;
  controller->windowRanking = &WindowRanking::Build(*Child(*uiRoot, "WindowRanking"));
  // Built inactive; Start later calls Open on it with either the requested master or a rule type.
  controller->windowRanking->object().SetActive(false);
  auto& top = WindowRankingTop::Build(*Child(*uiRoot, "WindowRankingTop"));
  // The chooser needs the controller set here, whereas the ranking window receives it as an
  // argument of Open.
  top.ctl = controller;
  controller->windowRankingTop = &top;
  ScreenFitters::FitBelowBanner(*uiRoot, &background->object());
}

}  // namespace daifugo
