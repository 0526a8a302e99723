// The open and close animation of every modal window: a background widget that fades in
// (0.2 s, then the window is shown) and out (the window hidden at once, a 0.1-s fade, then the
// object deactivated and the callback run). Every Open and Close first discards the tween
// the background is running, so a stale close can never deactivate a window opened since.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Widget.h"

namespace daifugo {

class DialogAnime : public engine::Component {
 public:
  float timeOfOpen = 0.2f;
  float timeOfClose = 0.1f;
  engine::Ref<engine::ui::Widget> bg;
  engine::Ref<engine::Object> window;
  float bgAlpha = 1.0f;

  void Open(bool skipAnime);
  // Nothing (and onFinish dropped) when the object is not active.
  void Close(std::function<void()> onFinish, bool skipAnime);
  bool opened() const;

 protected:
  void Awake() override;

 private:
  void ShowWindow(bool shown);
  bool alphaRead_ = false;
};

}  // namespace daifugo
