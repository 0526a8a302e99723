/*
 * Mirrors a scroll view's state onto a sprite once per LateUpdate. Build links the view, its bar
 * and the thumb; each update then tests whether the content overflows, refreshes the bar and
 * derives the thumb's length and place from it.
 */
#include "foundation/ui/ScrollThumb.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

bool ScrollThumb::CanScrollVertically(const engine::ui::ScrollView& view) {
  const engine::ui::Panel* panel = view.panel();
  if (panel == nullptr) return false;
  // The half unit of slack keeps rounding differences from counting as overflow.
  return view.ContentBounds().h > panel->finalClipRegion().h + 0.5f;
}

bool ScrollThumb::shown() const {
  const engine::ui::Sprite* sprite = thumb.get();
  return sprite != nullptr && sprite->alpha() > 0.0f;
}

void ScrollThumb::LateUpdate() {
  engine::ui::ScrollView* view = scrollView.get();
  engine::ui::Sprite* sprite = thumb.get();
  if (view == nullptr || sprite == nullptr) return;
  const bool scrollable = CanScrollVertically(*view);
  sprite->SetAlpha(scrollable ? 1.0f : 0.0f);
  engine::ui::ScrollBar* value = bar.get();
  if (!scrollable || value == nullptr) return;
  // Must come before barSize and value are read, so that they match the view's present content and
  // position.
  view->UpdateScrollbars();
  // trackHeight must be at least kMinThumb, as std::clamp needs ordered bounds. On a track of 400,
  // a share of 0.25 gives 100, and 0.05 gives 40 instead of 20.
  const float length =
      std::clamp(value->barSize * trackHeight, static_cast<float>(kMinThumb), trackHeight);
  engine::Vec3 at = sprite->object().localPosition();
  // The thumb's centre travels only trackHeight - length: for length 100 on a track of 400, value
  // 0.5 puts it 200 below trackTop, and value 1 ends it flush with the bottom.
  at.y = trackTop - length / 2 - value->value() * (trackHeight - length);
  sprite->object().SetLocalPosition(at);
  sprite->SetHeight(static_cast<int>(length));
}

ScrollThumb& ScrollThumb::Build(engine::Object& host, engine::ui::ScrollView& view, float x,
                                float trackTop, float trackHeight, int depth) {
  if (view.verticalScrollBar.get() == nullptr) {
    engine::Object* barObject = engine::Object::Create("ScrollBar", &host);
    view.verticalScrollBar = barObject->AddComponent<engine::ui::ScrollBar>();
  }
  auto* visible = host.AddComponent<ScrollThumb>();
  visible->scrollView = &view;
  visible->bar = view.verticalScrollBar.get();
  visible->trackTop = trackTop;
  visible->trackHeight = trackHeight;
  engine::ui::Sprite* sprite = uibuild::SpriteChild(
      host, "ScrollThumb", "ui", "white", kWidth, kMinThumb, depth, x, trackTop - kMinThumb / 2.0f);
  // Alpha 0 keeps the thumb unseen until the first LateUpdate decides.
  sprite->SetColor({0.45f, 0.4f, 0.35f, 0});
  visible->thumb = sprite;
  return *visible;
}

}  // namespace daifugo
