/*
 * Shows the user's standing in one ranking after a game and leads on to the ranking scene.
 * SetRanking fills the labels and keeps the master, OnButtonDetail asks for confirmation, and a
 * yes runs GoToRanking, which hands the master over through RankingController::targetMaster.
 * SetRanking therefore has to come before a tap on the detail button, since the stored master is
 * what gets passed on.
 */
#include "screens/records/RankingViewGameResult.h"

#include <string>

#include "engine/Object.h"
#include "engine/ui/Label.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/UiBuild.h"
#include "screens/records/RankViewGameResult.h"
#include "screens/records/RankingController.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {

void RankingViewGameResult::SetRanking(const RankingMasterData& m, int rank, int scoreTotal,
                                       int point) {
  master = m;
  if (nameLabel != nullptr) nameLabel->SetText(m.name);
  if (rankView != nullptr) rankView->SetRank(rank);
  // A point of 12 with a scoreTotal of 340 reads "+12p" and "340p". The plus is fixed, whatever
  // the sign of point.
  std::string gained(1, '+');
  gained.append(std::to_string(point)).push_back('p');
  std::string total = std::to_string(scoreTotal);
  total.push_back('p');
  if (pointLabel != nullptr) pointLabel->SetText(gained);
  if (totalLabel != nullptr) totalLabel->SetText(total);
}

void RankingViewGameResult::OnButtonDetail() {
  // A dialog of its own, made for this question and destroyed when it is declined.
  auto* dialog = CreateTemplate::Create<Dialog>(Dialog::kTemplate);
  if (dialog == nullptr) return;
  // The handlers run after this method has returned, so they hold Refs and test them in case the
  // row or the dialog has gone by then.
  engine::Ref<RankingViewGameResult> self(this);
  engine::Ref<Dialog> own(dialog);
  dialog->Open(std::string(kQuestion), true);
  // Each tap works on a new dialog, so handlers added here don't pile up from one tap to the next.
  dialog->onButtonYes += [self] {
    if (self) self->GoToRanking();
  };
  dialog->onButtonNo += [own] {
    if (own) engine::Object::Destroy(&own->object());
  };
}

void RankingViewGameResult::GoToRanking() {
  // Has to be set before the load, because the ranking scene's Start reads the request and clears
  // it.
  RankingController::targetMaster() = master;
  services::Services::Screen().LoadLevel("Ranking", false, false);
}

RankingViewGameResult* RankingViewGameResult::Build(engine::Object& parent, const std::string& name,
                                                    float y) {
  using namespace uibuild;
  engine::Object* row = Child(parent, name, 0, y);
  SpriteChild(*row, "Base", "ui", "list_player_base", 600, 110, 1);
  auto* view = row->AddComponent<RankingViewGameResult>();
  view->rankView = &RankViewGameResult::Build(*row, -230, 0);
  view->nameLabel = LabelChild(*row, "Name", "", 28, 260, 40, 2, -40, 22);
  view->nameLabel->SetColor(kTextDark);
  view->pointLabel = LabelChild(*row, "Point", "", 28, 140, 36, 2, -80, -22);
  view->pointLabel->SetColor({0.75f, 0.2f, 0.12f, 1});
  view->totalLabel = LabelChild(*row, "Total", "", 28, 140, 36, 2, 60, -22);
  view->totalLabel->SetColor(kTextDark);
  // The button is a child of the row that carries the view, so the handler captures the plain
  // pointer.
  ButtonChild(*row, "ButtonDetail", "button_blue", "詳細", 130, 64, 3, 220, 0,
              [view] { view->OnButtonDetail(); });
  return view;
}

}  // namespace daifugo
