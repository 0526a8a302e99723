/*
 * Provides the balloon shared by the phrase widgets: BuildBalloon creates sprite and label, and
 * FitBalloon sizes the sprite once the text has been measured.
 */
#include "screens/chat/ChatMessage.h"

#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UiArt.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

ChatMessage::Balloon ChatMessage::BuildBalloon(engine::Object& root, int depth) {
  // Shifted left and up by the padding, so the text itself starts at the root's origin.
  engine::ui::Sprite* balloon = UiArt::AddSprite(
      *uibuild::Child(root, "Fukidashi", -kPadding, kPadding), "ui", "balloon", 80, 48, depth);
  balloon->SetPivot(engine::ui::Pivot::TopLeft);
  engine::ui::Label* label = uibuild::LabelChild(root, "Label", "", kFontSize, 10, 10, depth + 1);
  label->SetPivot(engine::ui::Pivot::TopLeft);
  label->overflow = engine::ui::Overflow::ResizeFreely;
  label->alignment = engine::ui::HAlign::Left;
  label->SetColor(uibuild::kTextDark);
  return {balloon, label};
}

void ChatMessage::FitBalloon(engine::ui::Sprite& balloon, int textWidth, int textHeight) {
  // A text of 100 by 24 gives a balloon of 124 by 62.
  balloon.SetSize(textWidth + 2 * kPadding, textHeight + 2 * kPadding + kTail);
}

}  // namespace daifugo
