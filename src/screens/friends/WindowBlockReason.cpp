/*
 * Collects a reason for blocking a player and sends it to the block list manager. Open stores the
 * back action and resets the drop-down, OnButtonBlock submits the selected number, and
 * OnButtonCancel hides the window before running the back action.
 */
#include "screens/friends/WindowBlockReason.h"

#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "foundation/ui/UiBuild.h"
#include "social/BlockListManager.h"

namespace daifugo {

std::vector<std::pair<int, std::string>> WindowBlockReason::Reasons() {
  // The chosen number is cast straight to ConnectorExecBlack::Reason, so these numbers must stay
  // in step with that enum.
  return {{0, "その他"}, {1, "チャット"}, {2, "進行の遅延"}, {3, "名前"}, {4, "アイコン"}};
}

void WindowBlockReason::Open(const std::string& uniqueId, const std::string& userName,
                             const std::string& friendId, std::function<void()> back) {
  onBack = std::move(back);
  WindowFriend::Open(uniqueId, userName, friendId);
  if (DropDownView* choice = reason.get()) {
    choice->selected = 0;
    // Assigning selected is followed by UpdateTitle so that the closed list shows the reset
    // choice, not the one from the last opening.
    choice->UpdateTitle();
  }
}

void WindowBlockReason::OnButtonBlock() {
  // Without a drop-down the block is sent with reason 0.
  const int chosen = reason ? reason->selected : 0;
  engine::Ref<WindowBlockReason> self(this);
  BlockListManager::instance()->Add(
      uniqueId(), static_cast<ConnectorExecBlack::Reason>(chosen), "",
      [self](bool ok) {
        // Success closes the window without running the back action; failure keeps it open with
        // the chosen reason.
        if (WindowBlockReason* w = self.get(); w != nullptr && ok) w->Close();
      },
      connecting(), dialog());
}

void WindowBlockReason::OnButtonCancel() {
  Close();
  // The action is moved out and the member cleared before the call, so a back action that opens
  // this window again can store a new one without it being wiped afterwards.
  std::function<void()> back = std::move(onBack);
  onBack = nullptr;
  if (back) back();
}

void WindowBlockReason::Build(engine::Object& root) {
  using namespace uibuild;
  auto* window = root.AddComponent<WindowBlockReason>();
  engine::Object& frame = BuildFrame(root, *window, "このプレイヤーをブロックしますか？", 600);
  LabelChild(frame, "ReasonTitle", "ブロックする理由", 26, 400, 40, 2, 0, -20)->SetColor(kTextDark);
  engine::Object* choice = Child(frame, "Reason", 0, -80);
  DropDownView& dropDown = DropDownView::Build(*choice, Reasons());
  // The list unfolds over the window's own widgets.
  if (auto* panel = choice->GetComponent<engine::ui::Panel>()) panel->depth = kDepth + 5;
  window->reason = &dropDown;
  engine::Ref<WindowBlockReason> self(window);
  AddButton(
      frame, "ButtonCancel", "button_gray", "キャンセル", -110, -210,
      [self] {
        if (self) self->OnButtonCancel();
      },
      true);
  AddButton(frame, "ButtonBlock", "button_red", "ブロック", 110, -210, [self] {
    if (self) self->OnButtonBlock();
  });
}

}  // namespace daifugo
