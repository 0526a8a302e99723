/*
 * Shows a fixed phrase in the shared balloon and reports taps on it. Create puts the collider and
 * button on the balloon sprite, whose click goes through OnClick to onSelect with the label's
 * current text.
 */
#include "screens/chat/ChatMessageSelect.h"

#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UiArt.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

float ChatMessageSelect::GetWidth() {
  return messageLabel ? static_cast<float>(messageLabel->printedWidth()) : 0;
}

float ChatMessageSelect::GetHeight() {
  return messageLabel ? static_cast<float>(messageLabel->printedHeight()) : 0;
}

void ChatMessageSelect::SetText(const std::string& text) {
  if (!messageLabel) return;
  // The text goes in first, because the balloon is sized from what the label then measures.
  messageLabel->SetText(text);
  // The balloon wraps the label with a margin on every side.
  if (fukidashi)
    FitBalloon(*fukidashi, messageLabel->printedWidth(), messageLabel->printedHeight());
}

const std::string& ChatMessageSelect::text() const {
  // Gives the returned reference something lasting to point to when there is no label.
  static const std::string none;
  return messageLabel ? messageLabel->text() : none;
}

void ChatMessageSelect::OnClick() {
  if (onSelect) onSelect(text());
}

ChatMessageSelect& ChatMessageSelect::Create(engine::Object& parent, const std::string& text,
                                             int depth) {
  engine::Object* root = engine::Object::Create("ChatMessage", &parent);
  auto* widget = root->AddComponent<ChatMessageSelect>();
  const auto [balloon, label] = BuildBalloon(*root, depth);
  // On the balloon rather than the label, so the margin around the text also takes the tap.
  balloon->object().AddComponent<engine::ui::BoxCollider>();
  auto* button = balloon->object().AddComponent<engine::ui::Button>();
  button->pressedColor = engine::Color{1.0f, 0.95f, 0.35f, 1.0f};
  button->onClick += [widget] { widget->OnClick(); };
  widget->messageLabel = label;
  widget->fukidashi = balloon;
  // Must follow the two assignments above: without the label SetText returns at once, and without
  // the balloon nothing is resized.
  widget->SetText(text);
  return *widget;
}

}  // namespace daifugo
