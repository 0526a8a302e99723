// A highlight overlay that fades in and out (a button's lit state), driven by MyTween.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Widget.h"

namespace daifugo {

class MyTween;

class UISpriteAdd : public engine::Component {
 public:
  engine::Ref<engine::Object> target;  // its own object when not set
  engine::Ref<engine::ui::Widget> widget;
  engine::Ref<MyTween> myTween;

  void SetVisible(bool visible);
  void Clear() { SetVisible(false); }
  void Fade(bool fadeIn, float delay = 0);
  // Lights up over 0.1 s and goes dark in the next frame.
  void Blink();

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void StopTween();
};

}  // namespace daifugo
