/*
 * Puts an editable phrase into the shared balloon. Create places the input field on the balloon's
 * label and forwards its events to the row's own callbacks, while SetText writes the value and
 * refits the balloon to the measured label.
 */
#include "screens/chat/ChatMessageConfig.h"

#include <algorithm>

#include "engine/ui/BoxCollider.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UiArt.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

engine::ui::Label* ChatMessageConfig::Label() const {
  return messageInput ? messageInput->label.get() : nullptr;
}

float ChatMessageConfig::GetWidth() {
  engine::ui::Label* label = Label();
  // At least one font size wide and high, so an empty phrase keeps a visible balloon of 48 by 62
  // to tap.
  return label ? static_cast<float>(std::max(label->printedWidth(), kFontSize)) : 0;
}

float ChatMessageConfig::GetHeight() {
  engine::ui::Label* label = Label();
  return label ? static_cast<float>(std::max(label->printedHeight(), kFontSize)) : 0;
}

const std::string& ChatMessageConfig::text() const {
  // A static string, because the method returns a reference that must outlive the call.
  static const std::string none;
  return messageInput ? messageInput->value() : none;
}

void ChatMessageConfig::SetText(const std::string& text) {
  if (messageInput) messageInput->SetValue(text);
  Fit();
}

void ChatMessageConfig::Fit() {
  if (!fukidashi) return;
  FitBalloon(*fukidashi, static_cast<int>(GetWidth()), static_cast<int>(GetHeight()));
}

ChatMessageConfig& ChatMessageConfig::Create(engine::Object& parent, const std::string& text,
                                             int index, int depth) {
  engine::Object* root = engine::Object::Create("ChatMessage" + std::to_string(index), &parent);
  auto* row = root->AddComponent<ChatMessageConfig>();
  row->index = index;
  const auto [balloon, label] = BuildBalloon(*root, depth);
  label->object().AddComponent<engine::ui::BoxCollider>();
  auto* input = label->object().AddComponent<engine::ui::InputField>();
  input->label = label;
  row->messageInput = input;
  row->fukidashi = balloon;
  // Set before the handlers are attached, so the initial text does not reach them.
  row->SetText(text);
  // The callback is looked up when the event comes, so the caller can assign it after Create
  // returns. The handler does not refit the balloon itself.
  input->onChange += [row](const std::string&) {
    if (row->onChange) row->onChange(*row);
  };
  input->onSubmit += [row](const std::string&) {
    if (row->onSubmit) row->onSubmit(*row);
  };
  return *row;
}

}  // namespace daifugo
