/*
 * Slides one entry between the list's origin and its open place, switching the object on before
 * the way out and off after the way back.
 */
#include "foundation/ui/DropDownItem.h"

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "foundation/tween/MyTween.h"

namespace daifugo {

void DropDownItem::Awake() {
  t = &object();
  if (!positionTaken_) SetOpenPosition(object().localPosition());
}

void DropDownItem::SetOpenPosition(engine::Vec3 p) {
  posOpen = p;
  positionTaken_ = true;
}

void DropDownItem::OnClick() {
  onClick.Raise(param);
}

MyTween& DropDownItem::TweenOpen() {
  // Activation comes before the move to the origin: if it is what runs Awake, Awake must still
  // read the laid-out place, not zero.
  object().SetActive(true);
  object().SetLocalPosition({0, 0, 0});
  return MyTween::Add(object(), 0.3f).Move(posOpen, MyTween::EaseExpoOut);
}

MyTween& DropDownItem::TweenClose() {
  engine::Ref<engine::Object> self(&object());
  MyTween& tween = MyTween::Add(object(), 0.3f).Move({0, 0, 0}, MyTween::EaseExpoIn);
  tween.OnFinish += [self] {
    if (engine::Object* o = self.get()) o->SetActive(false);
  };
  return tween;
}

void DropDownItem::SetCollision(bool b) {
  if (auto* c = object().GetComponent<engine::ui::BoxCollider>()) c->SetEnabled(b);
}

}  // namespace daifugo
