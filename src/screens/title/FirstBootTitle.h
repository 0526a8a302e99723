#pragma once
// The title's first-boot form, shown once when the account has no name yet: the background
// fades in, the name and icon entry waits for OK and uploads both, then the user's own
// player card shows the new profile.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Sprite.h"

namespace daifugo {

class InputUserInfo;
class PlayerView;
class WindowSearchFriendTitle;

class FirstBootTitle : public engine::Component {
 public:
  static constexpr const char* kTemplate = "FirstBootTitle";

  engine::Ref<engine::ui::Sprite> bg;
  engine::Ref<InputUserInfo> inputUserInfo;
  engine::Ref<WindowSearchFriendTitle> searchFriend;

  engine::Task Open(engine::Ref<PlayerView> playerViewOwn);

  static void Build(engine::Object& root);
  static void RegisterTemplate();

 private:
  engine::Task Run(engine::Ref<PlayerView> playerViewOwn);
};

}  // namespace daifugo
