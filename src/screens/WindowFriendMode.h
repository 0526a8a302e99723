// The title's choice between a room among registered friends and a room found by a shared
// password. The friends room needs at least one friend.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace daifugo {

class TitleController;

class WindowFriendMode : public engine::Component {
 public:
  static constexpr std::string_view kNoFriendMessage =
      "友達登録済みの\r\nプレイヤーがいません。\r\n\r\n友達登録を行なうか、\r\n「合言葉を決めて対戦」を\r\n選んでください。";

  static constexpr int kDepth = 85;

  engine::Ref<TitleController> ctl;

  void Open() { object().SetActive(true); }
  void Close() { object().SetActive(false); }
  void OnButtonPassword();
  void OnButtonFriends();
  void OnButtonBack() { Close(); }

  // The window under root, closed, reporting to the scene's title controller.
  static WindowFriendMode& Build(engine::Object& root);

 protected:
  void Awake() override;
};

}  // namespace daifugo
