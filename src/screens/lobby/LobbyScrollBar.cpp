#include "screens/lobby/LobbyScrollBar.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/ScrollList.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo::lobby {

bool LobbyScrollBar::CanScrollVertically(const engine::ui::ScrollView& view) {
  const engine::ui::Panel* panel = view.panel();
  if (panel == nullptr) return false;
  return view.ContentBounds().h > panel->finalClipRegion().h + 0.5f;
}

void LobbyScrollBar::ShowIfScrollable() {
  engine::ui::ScrollView* view = scrollView.get();
  engine::ui::Sprite* sprite = thumb.get();
  if (sprite == nullptr) return;
  sprite->SetAlpha(view != nullptr && CanScrollVertically(*view) ? 1.0f : 0.0f);
}

void LobbyScrollBar::LateUpdate() {
  engine::ui::ScrollBar* value = bar.get();
  engine::ui::Sprite* sprite = thumb.get();
  if (value == nullptr || sprite == nullptr) return;
  const float length =
      std::clamp(value->barSize * trackHeight, static_cast<float>(kMinThumb), trackHeight);
  const float y = trackTop - length / 2 - value->value() * (trackHeight - length);
  engine::Vec3 at = sprite->object().localPosition();
  at.y = y;
  sprite->object().SetLocalPosition(at);
  sprite->SetHeight(static_cast<int>(length));
}

LobbyScrollBar& LobbyScrollBar::Build(ScrollList& list, int width, int height) {
  engine::ui::ScrollView* view = list.scrollView.get();
  engine::ui::ScrollBar* scrollBar = view != nullptr ? view->verticalScrollBar.get() : nullptr;
  engine::Object& host = scrollBar != nullptr ? scrollBar->object() : list.object();
  auto* visible = host.AddComponent<LobbyScrollBar>();
  visible->scrollView = view;
  visible->bar = scrollBar;
  visible->trackTop = list.viewPitch / 2;
  visible->trackHeight = static_cast<float>(height);
  engine::ui::Sprite* sprite =
      uibuild::SpriteChild(host, "Thumb", "ui", "white", 6, kMinThumb, 8,
                           static_cast<float>(width) / 2 + 4, visible->trackTop - kMinThumb / 2.0f);
  sprite->SetColor({1, 1, 1, 0});
  visible->thumb = sprite;
  return *visible;
}

}  // namespace daifugo::lobby
