// A friend row with a permission flag: white while the friend is allowed in, gray otherwise.
// A click flips the flag and sends "NotifyChangePermission" (with the row's object name) to
// the object it reports to.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Widget.h"
#include "foundation/ui/PlayerView.h"
#include "social/FriendInfoRv.h"

namespace daifugo {

class FriendViewLobby : public PlayerView {
 public:
  static constexpr const char* kTemplate = "FriendViewLobby";
  static constexpr std::string_view kNotifyMessage = "NotifyChangePermission";

  FriendInfoRv friendInfo;  // the friend shown
  bool permissionFlag = false;
  engine::Ref<engine::Object> notifyTarget;
  std::vector<engine::Ref<engine::ui::Widget>> widgets;  // recoloured with the flag

  void SetFriend(const FriendInfoRv& info, bool permission, engine::Object* target);
  // Changes the flag only when it differs.
  void SetPermission(bool on);
  void OnClick();

  static void Build(engine::Object& root);
  static void RegisterTemplate();

 private:
  void UpdateColor();
};

}  // namespace daifugo
