/*
 * Fills one line of the chat log from a message record and fetches the speaker's icon through the
 * shared icon cache. Create lays out the widgets, mirrored for own and others' lines; SetMessage
 * writes them and asks for the icon, which may be delivered later through a callback; OnDestroy
 * cancels the request by its ticket.
 */
#include "screens/chat/ChatMessageView.h"

#include <cstdio>

#include "engine/LocalClock.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureWidget.h"
#include "foundation/ui/UiArt.h"
#include "foundation/ui/UiBuild.h"
#include "server/IconCache.h"

namespace daifugo {

std::string ChatMessageView::ClockText(std::int64_t ticks) {
  const std::int64_t seconds = ticks / engine::LocalClock::kTicksPerSecond;
  // The second remainder keeps times before the zero point in range: -60 s becomes 86340, shown as
  // 23:59. A positive 45296 s gives 12:34.
  const auto ofDay = static_cast<int>(((seconds % 86400) + 86400) % 86400);
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", ofDay / 3600, ofDay / 60 % 60);
  return text;
}

void ChatMessageView::SetMessage(const ChatManager::MessageInfo& line) {
  isSystemMessage = line.isSystemMessage;
  uniqueId = line.uniqueId;
  if (nameAndTime) nameAndTime->SetText(line.name + " " + ClockText(line.time));
  if (message) {
    message->SetText(line.message);
    message->SetColor(isSystemMessage ? engine::Color::White() : engine::Color::Black());
  }
  if (fukidashi) fukidashi->object().SetActive(!isSystemMessage);
  if (IconCache* icons = IconCache::instance(); icons != nullptr && icon) {
    // The callback holds a reference to the picture and tests it on delivery, since the line may
    // have been removed by then.
    engine::Ref<engine::ui::TextureWidget> target = icon;
    // Shows what the cache returns right away; a later delivery replaces it.
    icon->SetTexture(icons->GetIcon(
        std::to_string(line.uniqueId),
        [target](IconCache::Icon fetched) {
          if (target) target->SetTexture(std::move(fetched));
        },
        &iconTicket_));
  }
}

void ChatMessageView::OnDestroy() {
  // Zero means that no ticket was ever stored, so there is nothing to cancel.
  if (iconTicket_ == 0) return;
  if (IconCache* icons = IconCache::instance()) icons->CancelIcon(iconTicket_);
}

ChatMessageView& ChatMessageView::Create(engine::Object& parent, bool own) {
  using namespace uibuild;
  engine::Object* root = engine::Object::Create(own ? "ChatLineOwn" : "ChatLineOther", &parent);
  auto* view = root->AddComponent<ChatMessageView>();
  // Mirrors the line: own lines have the icon at x = 250 and the texts at -10, others the icon at
  // -250 and the texts at 10.
  const float side = own ? 1.0f : -1.0f;
  engine::Object* iconObject = Child(*root, "Icon", side * 250, 0);
  auto* picture = iconObject->AddComponent<engine::ui::TextureWidget>();
  picture->SetSize(72, 72);
  picture->SetDepth(3);
  engine::ui::Label* name = LabelChild(*root, "NameAndTime", "", 20, 420, 26, 3, -side * 10, 34);
  name->alignment = own ? engine::ui::HAlign::Right : engine::ui::HAlign::Left;
  // Depth 2 keeps the balloon behind the name at 3 and the text at 4.
  engine::ui::Sprite* balloon =
      SpriteChild(*root, "Fukidashi", "ui", "balloon", 440, 56, 2, -side * 10, -8);
  engine::ui::Label* text = LabelChild(*root, "Message", "", 24, 410, 44, 4, -side * 10, -8);
  text->alignment = own ? engine::ui::HAlign::Right : engine::ui::HAlign::Left;
  view->icon = picture;
  view->nameAndTime = name;
  view->message = text;
  view->fukidashi = balloon;
  return *view;
}

}  // namespace daifugo
