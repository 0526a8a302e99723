// The late frame step of every tween: one hook in the frame's late phase, after every
// component's LateUpdate, steps the running tweens in the order they were made. It lives on
// a hidden object kept across scene loads and goes with the application.
#pragma once

#include <vector>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace daifugo {

class MyTween;

class MyTweenRunner : public engine::Component {
 public:
  static void Register(MyTween& tween);
  std::size_t tweenCount() const { return tweens_.size(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void StepAll();
  std::vector<engine::Ref<MyTween>> tweens_;
  engine::FrameHookId hook_ = 0;
  static inline engine::Ref<MyTweenRunner> instance_;
};

}  // namespace daifugo
