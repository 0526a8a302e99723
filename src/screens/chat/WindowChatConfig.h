#pragma once
// The phrase editor of the options screen: one editable balloon per palette phrase. A row
// submitted is checked by the game server at once; closing checks every row edited since,
// one request after another, and keeps the window open when any was refused. Reset brings
// the palette back to the server's phrases.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "screens/chat/ChatMessageChecker.h"
#include "screens/chat/GridChatMessage.h"

namespace engine::ui {
class ScrollView;
}

namespace daifugo {

class ChatMessage;
class ChatMessageConfig;
class Dialog;
class DialogConnecting;

class WindowChatConfig : public engine::Component {
 public:
  static constexpr const char* kName = "WindowChatConfig";
  static constexpr std::string_view kResetQuestion = "チャットの定型文を\r\n初期化しますか？";
  static constexpr std::string_view kResetDone = "初期化しました。";

  engine::Ref<engine::Object> messageRoot;
  ChatMessageChecker checker;
  engine::Ref<engine::ui::ScrollView> scrollView;
  std::vector<ChatMessageConfig*> messages;
  std::vector<ChatMessageConfig*> changeMessages;
  GridChatMessage grid;
  bool started = false;

  // Shows the editor of the scene, made under its UI root on first use.
  static WindowChatConfig* Open();

  void OnChangeMessage(ChatMessageConfig& row);
  void OnSubmitMessage(ChatMessageConfig& row);
  void OnButtonClose();
  void OnButtonReset();
  // A close's check of the edited rows is running.
  bool checking() const { return checking_; }

 protected:
  void Start() override;

 private:
  static WindowChatConfig& Build(engine::Object& uiRoot);
  void CreateRows();
  engine::Task CheckChanged();
  void LayOut();
  void Reset();
  std::vector<ChatMessage*> Widgets() const;
  static Dialog* OptionsDialog();
  static DialogConnecting* OptionsOverlay();

  bool checking_ = false;
  bool editing_ = false;  // a row's text is being replaced here, not typed
  engine::Task check_;
};

}  // namespace daifugo
