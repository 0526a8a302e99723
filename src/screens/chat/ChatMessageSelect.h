#pragma once
// A phrase of the chat input window: a balloon with a label; a tap hands its text to the
// window (the balloon turns yellow while pressed).

#include <functional>
#include <string>

#include "engine/Ref.h"
#include "screens/chat/ChatMessage.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

namespace daifugo {

class ChatMessageSelect : public ChatMessage {
 public:
  engine::Ref<engine::ui::Label> messageLabel;
  engine::Ref<engine::ui::Sprite> fukidashi;
  std::function<void(const std::string&)> onSelect;

  float GetWidth() override;
  float GetHeight() override;
  void SetText(const std::string& text);
  const std::string& text() const;
  void OnClick();

  // A phrase under `parent`, its top-left corner at its position.
  static ChatMessageSelect& Create(engine::Object& parent, const std::string& text, int depth);
};

}  // namespace daifugo
