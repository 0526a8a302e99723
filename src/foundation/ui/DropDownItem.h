// One entry of a drop-down: its number, its title, and the slide out from under the title
// button to its laid-out place and back.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Vec3.h"

namespace daifugo {

class MyTween;

class DropDownItem : public engine::Component {
 public:
  int param = 0;
  std::string text;
  engine::Event<int> onClick;
  engine::Vec3 posOpen;
  engine::Ref<engine::Object> t;

  // Bound to the entry's click.
  void OnClick();
  MyTween& TweenOpen();
  MyTween& TweenClose();
  void SetCollision(bool b);

  // The laid-out place, when the builder knows it before the entry was ever active.
  void SetOpenPosition(engine::Vec3 p);

 protected:
  void Awake() override;

 private:
  bool positionTaken_ = false;
};

}  // namespace daifugo
