// The host's invitation window of a new friends or password room: a message (a default one
// offered), the friend picker, the word check of the message and the push request. It hides
// itself when cancelled, after a send, and once the game starts.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "online/RoomInfoRv.h"

namespace engine {
class Object;
}
namespace engine::ui {
class InputField;
class Label;
}  // namespace engine::ui

namespace daifugo {

class Dialog;
class DialogConnecting;
class WindowFriendListPN;

class WindowSendPN : public engine::Component {
 public:
  static constexpr const char* kTemplate = "WindowSendPN";
  // Over the table and its windows, under the message box (100) and the overlay (200).
  static constexpr int kDepth = 90;
  static constexpr std::string_view kDefaultMessage = "大富豪で対戦しよう！";
  static constexpr std::string_view kHeadingFormat = "[FFFF00]「{0}」からの招待です。";
  static constexpr std::string_view kEmptyMessage = "通知メッセージを\r\n入力してください。";
  static constexpr std::string_view kNoFriend = "通知を送信する友達が\r\n選択されていません";
  static constexpr std::string_view kRejected = "通知メッセージに\r\n禁止ワードが含まれています。";
  static constexpr std::string_view kSent =
      "通知を送信しました。\r\n\r\n友達がプッシュ通知を許可してい\r\nない場合には、通知は届きません\r\nのでご注意ください。";
  static constexpr std::string_view kNotSent =
      "通知を許可している友達がいない\r\nため通知を送信できませんでした。\r\n\r\n友達のアプリバージョンや機種に\r\nよっては、通知に対応していない\r\n場合があります。";

  engine::Ref<engine::Object> windowMessasge;
  engine::Ref<engine::ui::Label> messageLabel;
  engine::Ref<engine::ui::InputField> messageInput;
  engine::Ref<WindowFriendListPN> windowFriendListPN;
  std::optional<RoomInfoRv> roomInfo;
  std::function<Dialog*()> getDialog;
  std::function<DialogConnecting*()> getDialogConnecting;

  void Open(const RoomInfoRv& room, std::function<Dialog*()> dialog,
            std::function<DialogConnecting*()> connecting);
  void OpenInputDialog();
  void OnButtonYes();
  void OnButtonNo();
  void OnButtonBack() { OpenInputDialog(); }
  void OnButtonSend();

  // The table's way in: the window for the current room, made under the scene's UI root.
  static engine::Object* OpenForCurrentRoom(std::function<Dialog*()> dialog,
                                            std::function<DialogConnecting*()> connecting);

  static void Build(engine::Object& root);
  static void RegisterTemplate();

 protected:
  void Update() override;

 private:
  engine::Task SendPN();
  bool passwordRoom() const;
};

}  // namespace daifugo
