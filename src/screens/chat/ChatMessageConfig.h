#pragma once
// A row of the phrase editor: a balloon around a text input holding one palette phrase.

#include <functional>
#include <string>

#include "engine/Ref.h"
#include "screens/chat/ChatMessage.h"

namespace engine::ui {
class InputField;
class Label;
class Sprite;
}  // namespace engine::ui

namespace daifugo {

class ChatMessageConfig : public ChatMessage {
 public:
  engine::Ref<engine::ui::InputField> messageInput;
  engine::Ref<engine::ui::Sprite> fukidashi;
  std::function<void(ChatMessageConfig&)> onChange;
  std::function<void(ChatMessageConfig&)> onSubmit;
  int index = 0;  // the palette entry the row shows

  float GetWidth() override;
  float GetHeight() override;
  const std::string& text() const;
  void SetText(const std::string& text);
  // The balloon follows the text's size.
  void Fit();

  static ChatMessageConfig& Create(engine::Object& parent, const std::string& text, int index,
                                   int depth);

 private:
  engine::ui::Label* Label() const;
};

}  // namespace daifugo
