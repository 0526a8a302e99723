#pragma once
// The chat log of the "Game" scene: it takes the waiting lines of the room chat one at a time
// (one each 0.5 s), writes members' lines to the action log, shows them in the speaking seat's
// balloon when chat is on, and keeps the last 30 lines as views, newest first. It opens over
// the table with its buttons and the spectator panel; once open, its lines scroll inside the
// background, clipped to it, and rest with the newest line at the bottom.

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/Vec3.h"
#include "social/ChatManager.h"

namespace engine::ui {
class BoxCollider;
class Button;
class ScrollView;
}  // namespace engine::ui

namespace daifugo {

class ChatMessageView;
class GameControl;
class WindowChatSelect;

class WindowChatLog : public engine::Component {
 public:
  static constexpr double kDeliverySeconds = 0.5;
  static constexpr double kBalloonSeconds = 0.5;
  static constexpr float kMoveSeconds = 0.5f;
  static constexpr float kSlideIn = 640;
  static constexpr float kLineHeight = 100;
  static constexpr std::size_t kLinesMax = 30;

  engine::Ref<engine::Object> buttonsRoot;
  engine::Ref<engine::ui::Button> buttonChatOnWindow;
  engine::Ref<engine::Object> messageRoot;
  // Scrolls the lines; its panel clips them to the background while the log is open.
  engine::Ref<engine::ui::ScrollView> scrollView;
  engine::Ref<engine::Object> audienceRoot;
  engine::Ref<engine::ui::BoxCollider> back;
  engine::Ref<WindowChatSelect> windowChatSelect;
  engine::Vec3 windowOpenPos{0, 0, 0};
  engine::Vec3 windowClosePos{0, 0, 0};
  engine::Vec3 messageOpenPos{0, 0, 0};
  engine::Vec3 messageClosePos{0, 0, 0};
  bool isOpen = false;
  // The line views, newest first.
  std::vector<engine::Ref<ChatMessageView>> messageViews;

  void OnButtonLog() { Open(); }
  void OnButtonClose() { Close(); }
  void Open();
  void Close();
  // Every view shown when it is a system line or chat is on, else hidden; then re-stacked.
  void UpdateEnableChat();
  void ResetPosition();
  // Back to the newest line at the bottom of the log.
  void ResetScroll();
  // Hands one line to the action log, the seat's balloon and the list (a frame task).
  engine::Task Deliver(ChatManager::MessageInfo line);

 protected:
  void Start() override;

 private:
  engine::Task DeliveryTask();
  GameControl* Table() const;
  bool ShowBalloon(const ChatManager::MessageInfo& line) const;
  void AddView(const ChatManager::MessageInfo& line);
  static bool IsShown(const ChatMessageView& view);
  engine::Task EnableScrollAfterMove();
  void SetScrollActive(bool active);
  void UpdateButtonColor();

  engine::Task delivery_;
  engine::Task opening_;
};

}  // namespace daifugo
