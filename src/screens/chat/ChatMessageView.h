#pragma once
// One line of the chat log: the speaker's icon, name and time ("HH:mm"), and the text in a
// balloon (black on the balloon for members' lines, white without one for system lines).

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "social/ChatManager.h"

namespace engine::ui {
class Label;
class Sprite;
class TextureWidget;
}  // namespace engine::ui

namespace daifugo {

class ChatMessageView : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.2f;

  engine::Ref<engine::ui::TextureWidget> icon;
  engine::Ref<engine::ui::Label> nameAndTime;
  engine::Ref<engine::ui::Label> message;
  engine::Ref<engine::ui::Sprite> fukidashi;
  bool isSystemMessage = false;
  std::int32_t uniqueId = 0;  // the speaker's user id

  void SetMessage(const ChatManager::MessageInfo& line);
  // "HH:mm" of local date-time ticks.
  static std::string ClockText(std::int64_t ticks);

  // A line view under `parent`: own lines have the icon on the right, others on the left.
  static ChatMessageView& Create(engine::Object& parent, bool own);

 protected:
  void OnDestroy() override;

 private:
  std::uint64_t iconTicket_ = 0;
};

}  // namespace daifugo
