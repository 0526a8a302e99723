/*
 * Asks for a block reason and passes the choice to the scene's GameResultController. Build lays
 * out the widgets on an inactive root, Open binds the pop-up to one row, and the Block button
 * looks up the controller and sends that row with the chosen reason. Either button ends by
 * destroying the root.
 */
#include "screens/records/WindowPlayerBlock.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "foundation/Utility.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/ModalFrame.h"
#include "foundation/ui/UiBuild.h"
#include "screens/friends/WindowBlockReason.h"
#include "screens/records/GameResultController.h"
#include "screens/records/PlayerViewGameResult.h"
#include "social/ConnectorExecBlack.h"

namespace daifugo {

void WindowPlayerBlock::Open(PlayerViewGameResult& row) {
  view = &row;
  object().SetActive(true);
  if (PlayerView* card = playerView.get()) card->SetPlayer(row.uniqueId(), row.playerName(), "");
  // Each opening starts on the first reason. The selection is written directly, so the title has
  // to be refreshed by hand.
  if (DropDownView* choice = reason.get()) {
    choice->selected = 0;
    choice->UpdateTitle();
  }
}

void WindowPlayerBlock::OnButtonBlock() {
  auto* controller = Utility::FindWithTag<GameResultController>();
  PlayerViewGameResult* row = view.get();
  // The row is held through a Ref and may be gone by now. Without it or the controller nothing is
  // sent, but the pop-up still closes.
  if (controller != nullptr && row != nullptr) {
    const int chosen = reason ? reason->selected : 0;
    // The list index is cast straight to the enum, so the order of WindowBlockReason::Reasons()
    // has to match the values of ConnectorExecBlack::Reason.
    controller->SendBlock(*row, static_cast<ConnectorExecBlack::Reason>(chosen));
  }
  object().SetActive(false);
  engine::Object::Destroy(&object());
}

void WindowPlayerBlock::OnButtonCancel() {
  object().SetActive(false);
  engine::Object::Destroy(&object());
}

void WindowPlayerBlock::Build(engine::Object& root) {
  using namespace uibuild;
  const ModalFrame frame =
      ModalFrame::Build(root, {.depth = 60, .dimAlpha = 0.6f, .width = 580, .height = 560});
  auto* window = root.AddComponent<WindowPlayerBlock>();
  engine::Object& w = *frame.window;
  LabelChild(w, "Message", "ブロックする理由を選んでください。", 28, 520, 60, 2, 0, 200)
      ->SetColor(kTextDark);
  engine::Object* card = Child(w, "Player", 0, 90);
  PlayerView::Build(*card);
  window->playerView = card->GetComponent<PlayerView>();
  engine::Object* choice = Child(w, "Reason", 0, -40);
  window->reason = &DropDownView::Build(*choice, WindowBlockReason::Reasons());
  // The list unfolds over the pop-up's own widgets.
  if (auto* panel = choice->GetComponent<engine::ui::Panel>()) panel->depth = 65;
  // The button handlers keep a Ref and test it, so a click that comes after the component is gone
  // does nothing.
  engine::Ref<WindowPlayerBlock> self(window);
  ButtonChild(w, "ButtonCancel", "button_gray", "キャンセル", 200, 80, 3, -110, -190,
              [self] {
                if (self) self->OnButtonCancel();
              })
      ->object()
      .AddComponent<BackkeyBinding>();
  ButtonChild(w, "ButtonBlock", "button_red", "ブロック", 200, 80, 3, 110, -190, [self] {
    if (self) self->OnButtonBlock();
  });
  root.SetActive(false);
}

}  // namespace daifugo
