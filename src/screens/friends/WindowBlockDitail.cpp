/*
 * Shows one blocked player and removes the block once the user has confirmed. OnButtonDelete asks
 * through the scene's dialog, and only the yes handler calls the block list manager, whose result
 * decides whether the window closes.
 */
#include "screens/friends/WindowBlockDitail.h"

#include <string>

#include "foundation/ui/Dialog.h"

namespace daifugo {

void WindowBlockDitail::Open(const BlockListManager::PlayerInfo& info) {
  WindowFriend::Open(info.uniqueId, info.name, "");
}

void WindowBlockDitail::OnButtonDelete() {
  Dialog* question = dialog();
  if (question == nullptr) return;
  // Both nested callbacks run later, so they hold a Ref and test it again instead of relying on
  // this.
  engine::Ref<WindowBlockDitail> self(this);
  question->Open(std::string(kQuestion), true);
  question->skipAnimeYes = true;
  question->onButtonYes += [self] {
    WindowBlockDitail* window = self.get();
    if (window == nullptr) return;
    BlockListManager::instance()->Remove(
        window->uniqueId(),
        [self](bool ok) {
          // On failure the window stays open, with the same player still on the card for another
          // try.
          if (WindowBlockDitail* w = self.get(); w != nullptr && ok) w->Close();
        },
        window->connecting(), window->dialog());
  };
}

void WindowBlockDitail::Build(engine::Object& root) {
  auto* window = root.AddComponent<WindowBlockDitail>();
  engine::Object& frame = BuildFrame(root, *window, "ブロック中のプレイヤーです。", 460);
  engine::Ref<WindowBlockDitail> self(window);
  AddButton(
      frame, "ButtonBack", "button_gray", "戻る", -110, -150,
      [self] {
        if (self) self->OnButtonBack();
      },
      true);
  AddButton(frame, "ButtonDelete", "button_red", "ブロック解除", 110, -150, [self] {
    if (self) self->OnButtonDelete();
  });
}

}  // namespace daifugo
