/*
 * Builds the heart display's object tree and keeps its panels switched to the unlimited state.
 * Build creates the objects and stores them in the component's references; Start then applies the
 * state and repeats it on a timer. Refresh sets the same state on each run, so repeating it is
 * harmless.
 */
#include "server/LifeView.h"

#include "engine/render/Color.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

void LifeView::Start() {
  Refresh();
  // The first repeat comes a full interval later, hence the direct call above.
  InvokeRepeating("Refresh", kRefreshSeconds, kRefreshSeconds, [this] { Refresh(); });
}

void LifeView::Refresh() {
  ++refreshCount_;
  if (engine::Object* o = unlimitedPanel.get()) o->SetActive(true);
  for (engine::Object* o : {heartRow.get(), timerRoot.get(), eventPanel.get()}) {
    // A reference may be empty, so each one is tested before use.
    if (o != nullptr) o->SetActive(false);
  }
}

void LifeView::Build(engine::Object& root) {
  using namespace uibuild;
  auto* view = root.AddComponent<LifeView>();
  engine::Object* unlimited = Child(root, "Unlimited");
  SpriteChild(*unlimited, "Base", "ui", "list_player_base", 220, 64, 0);
  engine::ui::Label* heart = LabelChild(*unlimited, "Heart", "♥", 40, 50, 56, 1, -70, 2);
  heart->SetColor(engine::Color::FromBytes(226, 59, 92));
  engine::ui::Label* text = LabelChild(*unlimited, "Text", "無制限", 30, 140, 50, 1, 30, 0);
  text->SetColor(kTextDark);
  engine::Object* row = Child(root, "Hearts");
  for (int i = 0; i < 5; ++i) {
    // Offsets run -88, -44, 0, 44, 88, which centres the five hearts.
    LabelChild(*row, "Heart" + std::to_string(i), "♥", 36, 44, 48, 1, -88.0f + 44.0f * i, 0);
  }
  engine::Object* timer = Child(root, "Timer", 0, -44);
  LabelChild(*timer, "Time", "00:00", 24, 120, 32, 1);
  engine::Object* event = Child(root, "Event", 0, 44);
  LabelChild(*event, "Title", "", 24, 220, 32, 1);
  view->unlimitedPanel = unlimited;
  view->heartRow = row;
  view->timerRoot = timer;
  view->eventPanel = event;
}

}  // namespace daifugo
