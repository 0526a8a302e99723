/*
 * Runs the fades of a modal window on its background widget and switches the window and the whole
 * object on and off around them. With skipAnime or no background, the end state is reached within
 * the call.
 */
#include "foundation/ui/DialogAnime.h"

#include "engine/Object.h"
#include "foundation/tween/MyTween.h"

namespace daifugo {

void DialogAnime::Awake() {
  // Read once only: Awake is also called from Open, and by then a fade may have left the alpha at
  // 0, which would become the new target.
  if (!alphaRead_ && bg) bgAlpha = bg->alpha();
  alphaRead_ = true;
}

bool DialogAnime::opened() const {
  engine::Object* w = window.get();
  return w && w->activeSelf();
}

void DialogAnime::ShowWindow(bool shown) {
  if (engine::Object* w = window.get()) w->SetActive(shown);
}

void DialogAnime::Open(bool skipAnime) {
  object().SetActive(true);
  Awake();  // the design alpha, when the template was never active before
  engine::ui::Widget* background = bg.get();
  if (background) MyTween::Discard(background->object());
  if (skipAnime || !background) {
    if (background) background->SetAlpha(bgAlpha);
    ShowWindow(true);
    return;
  }
  background->SetAlpha(0);
  ShowWindow(false);
  // The tween belongs to the background object, so its callback holds a reference and does nothing
  // if this component is gone.
  engine::Ref<DialogAnime> self(this);
  MyTween::Add(background->object(), timeOfOpen, 0, MyTween::Loop::ONCE)
      .Fade(bgAlpha, MyTween::EaseLiner)
      .OnFinish += [self] {
    if (DialogAnime* a = self.get()) a->ShowWindow(true);
  };
}

void DialogAnime::Close(std::function<void()> onFinish, bool skipAnime) {
  if (!object().activeSelf()) return;
  ShowWindow(false);
  engine::ui::Widget* background = bg.get();
  if (background) MyTween::Discard(background->object());
  engine::Ref<DialogAnime> self(this);
  // The object is deactivated before onFinish, so a callback can open it again without being
  // undone. onFinish still runs if the component has been destroyed.
  auto finishing = [self, onFinish = std::move(onFinish)] {
    if (DialogAnime* a = self.get()) {
      if (engine::ui::Widget* b = a->bg.get()) b->SetAlpha(0);
      a->object().SetActive(false);
    }
    if (onFinish) onFinish();
  };
  if (skipAnime || !background) {
    finishing();
    return;
  }
  MyTween::Add(background->object(), timeOfClose, 0, MyTween::Loop::ONCE)
      .Fade(0, MyTween::EaseLiner)
      .OnFinish += std::move(finishing);
}

}  // namespace daifugo
