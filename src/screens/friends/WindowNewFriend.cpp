/*
 * Assembles the notice shown once a friendship exists; its OK handler holds a Ref and checks it
 * before closing the window.
 */
#include "screens/friends/WindowNewFriend.h"

namespace daifugo {

void WindowNewFriend::Build(engine::Object& root) {
  auto* window = root.AddComponent<WindowNewFriend>();
  engine::Object& frame = BuildFrame(root, *window, "新しい友達ができました！", 460);
  engine::Ref<WindowNewFriend> self(window);
  AddButton(
      frame, "ButtonOk", "button_blue", "OK", 0, -150,
      [self] {
        if (self) self->Close();
      },
      true);
}

}  // namespace daifugo
