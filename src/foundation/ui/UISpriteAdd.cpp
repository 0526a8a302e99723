/*
 * Shows and hides a widget through its alpha and its enabled flag together. Awake finds the
 * widget, Fade and Blink run a tween on it, and the finish callback of a fade-out disables it
 * through Clear. The last tween is kept in myTween so that the next request can stop it first.
 */
#include "foundation/ui/UISpriteAdd.h"

#include "engine/Object.h"
#include "foundation/tween/MyTween.h"

namespace daifugo {

void UISpriteAdd::Awake() {
  // The default target must be set before the widget is looked up on it.
  if (!target) target = &object();
  widget = target->GetComponent<engine::ui::Widget>();
  SetVisible(false);
}

void UISpriteAdd::SetVisible(bool visible) {
  engine::ui::Widget* w = widget.get();
  if (!w) return;
  w->SetAlpha(visible ? 1.0f : 0.0f);
  w->SetEnabled(visible);
}

void UISpriteAdd::StopTween() {
  if (MyTween* t = myTween.get()) t->Stop();
}

void UISpriteAdd::Fade(bool fadeIn, float delay) {
  StopTween();
  engine::ui::Widget* w = widget.get();
  if (!w) return;
  const float alpha = w->alpha();
  engine::Ref<UISpriteAdd> self(this);
  // Only an overlay already at its goal gets no tween: one stopped at alpha 0.4 can go either way.
  if (fadeIn && alpha != 1.0f) {
    // Clear left the widget disabled, so it is enabled before the tween raises its alpha.
    w->SetEnabled(true);
    myTween = &MyTween::Add(w->object(), 0.2f, delay).Fade(1.0f, MyTween::EaseLiner);
  } else if (!fadeIn && alpha != 0.0f) {
    MyTween& t = MyTween::Add(w->object(), 0.1f, delay).Fade(0.0f, MyTween::EaseLiner);
    t.OnFinish += [self] {
      if (UISpriteAdd* s = self.get()) s->Clear();
    };
    myTween = &t;
  }
}

void UISpriteAdd::Blink() {
  StopTween();
  engine::ui::Widget* w = widget.get();
  if (!w) return;
  w->SetEnabled(true);
  MyTween& t = MyTween::Add(w->object(), 0.1f).Fade(1.0f, MyTween::EaseLiner);
  engine::Ref<UISpriteAdd> self(this);
  engine::Ref<MyTween> tween(&t);
  t.OnFinish += [self, tween] {
    // Appended to the finished tween without a restart: its next step is at the end and
    // applies both entries at once.
    if (MyTween* done = tween.get()) {
      done->Fade(0.0f, MyTween::EaseLiner).OnFinish += [self] {
        if (UISpriteAdd* s = self.get()) s->Clear();
      };
    }
  };
  myTween = &t;
}

void UISpriteAdd::OnDisable() {
  // A tween cut short here would leave the overlay half lit, so it goes straight to dark.
  if (myTween) {
    StopTween();
    SetVisible(false);
  }
}

}  // namespace daifugo
