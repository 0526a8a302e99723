#pragma once
// The chat input window of the "Game" scene: the phrases of the room (the default phrases in
// nationwide rooms, the user's palette elsewhere) to pick from, a text input (no keyboard in
// nationwide rooms) and a send button that hands the text to the room chat. A sent phrase
// moves to the front. While chat is off it asks whether to switch it on; an account locked
// for nationwide chat sees the lock text instead.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/Vec3.h"
#include "screens/chat/ChatMessageChecker.h"
#include "screens/chat/GridChatMessage.h"
#include "social/ChatManager.h"

namespace engine::ui {
class Button;
class InputField;
class Label;
class ScrollView;
}  // namespace engine::ui

namespace daifugo {

class ChatMessageSelect;
class Dialog;
class WindowChatLog;

class WindowChatSelect : public engine::Component {
 public:
  static constexpr float kOpenTime = 0.2f;
  static constexpr float kCloseTime = 0.1f;
  static constexpr std::string_view kNoKeyboard = "キーボードは使えません";
  static constexpr std::string_view kLockText =
      "迷惑行為が確認されたため\r\nこのアカウントでは、全国対戦で\r\nチャットを送信できません。";
  static constexpr std::string_view kRejected =
      "不適切な表現が含まれているために\r\n「{0}」\r\nを送信出来ませんでした。";

  engine::Ref<engine::Object> messageRoot;
  engine::Ref<engine::ui::InputField> input;
  engine::Ref<engine::ui::Button> buttonChat;
  engine::Ref<engine::ui::Button> buttonChat2;
  engine::Ref<engine::ui::ScrollView> scrollView;
  ChatMessageChecker checker;
  engine::Ref<WindowChatLog> windowChatLog;
  engine::Ref<engine::Object> uiRoot;
  engine::Vec3 openPos{0, 0, 0};
  engine::Vec3 closePos{0, 0, 0};
  std::vector<engine::Ref<engine::Object>> enableObjects;
  std::vector<engine::Ref<engine::Object>> disableObjects;
  engine::Ref<engine::ui::Label> disableLabel;
  engine::Ref<engine::Object> chatConfirmRoot;
  std::vector<ChatMessageSelect*> messages;
  std::function<void(const std::string&)> onSelectMessage;
  GridChatMessage grid;
  bool animating = false;

  bool isOpen() const { return open_; }
  // The phrases shown here: the defaults in a nationwide room, else the palette.
  static std::vector<std::string>& ShownList();

  void OnButtonChat();
  void OnSelectMessage(const std::string& text);
  void OnButtonSend() { SendMessage(); }
  void OnSubmitInput() { SendMessage(); }
  void OnChangeInput();
  void OnButtonClose();
  void OnButtonConfirmNo() { OnButtonClose(); }
  void OnButtonConfirmYes();
  void UpdateEnableChat();
  void OnResultSendMessage(const std::string& text, ChatManager::SendResult result);
  // The sent text goes first in the shown phrases and the widgets.
  void SortMessage(const std::string& text);
  void Open(std::function<void(const std::string&)> onSelect);
  void Close();

 protected:
  void Start() override;

 private:
  engine::Task OpenTask();
  engine::Task CloseTask();
  void SendMessage();
  void CreateMessages();
  void LayOut();
  std::vector<ChatMessage*> Widgets() const;
  void SetChatButtons(bool enabled);
  Dialog* TableDialog() const;

  bool open_ = false;
  engine::Task moving_;
};

}  // namespace daifugo
