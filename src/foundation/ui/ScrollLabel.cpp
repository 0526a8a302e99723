/*
 * Moves a label by an offset from the position it had on waking. Awake records that position and
 * the text, Start measures the screen in UI units, and Update then advances `scroll`, which Place
 * turns into a position.
 */
#include "foundation/ui/ScrollLabel.h"

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/UiRoot.h"

namespace daifugo {

void ScrollLabel::Awake() {
  label = object().GetComponent<engine::ui::Label>();
  t = &object();
  startPos = object().localPosition();
  if (label) text = label->text();
  delayTime = engine::Time::time() + waitTime;
}

void ScrollLabel::Start() {
  if (engine::ui::UiRoot* root = engine::ui::UiRoot::Find(object()))
    screenWidthLocal = static_cast<float>(root->screenWidth()) * root->pixelSizeAdjustment();
}

void ScrollLabel::ResetScroll() {
  scroll = 0;
  delayTime = engine::Time::time() + waitTime;
  Place();
}

void ScrollLabel::Place() {
  if (engine::Object* o = t.get()) o->SetLocalPosition(startPos - engine::Vec3{scroll, 0, 0});
}

void ScrollLabel::Update() {
  engine::ui::Label* l = label.get();
  if (!l) return;
  if (l->text() != text) {
    text = l->text();
    ResetScroll();
    return;
  }
  const float width = static_cast<float>(l->printedWidth());
  if (width <= screenWidthLocal || engine::Time::time() < delayTime) return;
  scroll += static_cast<float>(engine::Time::deltaTime()) * speed;
  // Once the whole text has passed, a negative offset puts it one screen width to the right: at
  // 640 wide, scroll = -640 places it at startPos.x + 640.
  if (scroll > width) scroll = -screenWidthLocal;
  Place();
}

}  // namespace daifugo
