// The result scene's player pop-up, made anew for one row: offer a friend request or a block
// (each confirmed by Yes), or, opened in block mode, go straight to the block question.
// Yes on the block question leads to the block-reason pop-up; closing destroys the pop-up.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Label.h"
#include "foundation/ui/PlayerView.h"

namespace daifugo {

class PlayerViewGameResult;

class WindowPlayerDitail : public engine::Component {
 public:
  static constexpr const char* kTemplate = "WindowPlayerDitail";
  enum class Mode { FriendOrBlock = 0, Block = 1 };
  enum class State { Idle = 0, ConfirmFriend = 1, ConfirmBlock = 2 };
  static constexpr std::string_view kConfirmFriend =
      "このプレイヤーに友達申請しますか？\r\n申請を相手が許可すると\r\nお互いの友達リストに追加されます。\r\n友達同士では友達対戦を行えます。\r\n解除は友達リストから行えます。";
  static constexpr std::string_view kConfirmBlock =
      "このプレイヤーをブロックしますか？\r\nブロックしたプレイヤーとは\r\n対戦を行えなくなります。\r\n解除はブロックリストから行えます。";

  engine::Ref<PlayerView> playerView;
  engine::Ref<engine::ui::Label> label;
  engine::Ref<engine::Object> buttonFriend;
  engine::Ref<engine::Object> buttonBlock;
  engine::Ref<engine::Object> buttonBack;
  engine::Ref<engine::Object> buttonYes;
  engine::Ref<engine::Object> buttonNo;
  engine::Ref<PlayerViewGameResult> view;
  State state = State::Idle;
  Mode mode = Mode::FriendOrBlock;

  // Friend request or block, starting idle.
  void Open(PlayerViewGameResult& row);
  // Straight to the block question.
  void OpenBlock(PlayerViewGameResult& row);
  void OnButtonFriend();
  void OnButtonBlock();
  void OnButtonYes();
  void OnButtonNo();
  void OnButtonBack();

  static void Build(engine::Object& root);

 private:
  void Show(PlayerViewGameResult& row, Mode opened);
  void SetState(State next);
  void Destroy();
};

}  // namespace daifugo
