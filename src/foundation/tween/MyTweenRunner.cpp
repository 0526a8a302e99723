/*
 * Steps the tweens from a single frame hook, which the first Register sets up by creating the
 * runner and its object.
 */
#include "foundation/tween/MyTweenRunner.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Time.h"
#include "foundation/tween/MyTween.h"

namespace daifugo {

void MyTweenRunner::Register(MyTween& tween) {
  if (!instance_) {
    engine::Object* o = engine::Object::Create("MyTweenRunner");
    o->KeepAcrossSceneLoads();
    instance_ = o->AddComponent<MyTweenRunner>();
  }
  instance_->tweens_.emplace_back(&tween);
}

void MyTweenRunner::Awake() {
  // The hook holds a Ref, not this, so a call after the runner's destruction does nothing.
  engine::Ref<MyTweenRunner> self(this);
  hook_ =
      engine::Application::Get().AddFrameHook(engine::FramePhase::LateUpdate, "MyTween", [self] {
        if (MyTweenRunner* r = self.get()) r->StepAll();
      });
}

void MyTweenRunner::OnDestroy() {
  if (engine::Application* app = engine::Application::Current()) app->RemoveFrameHook(hook_);
}

void MyTweenRunner::StepAll() {
  const float dt = static_cast<float>(engine::Time::deltaTime());
  // Tweens made during this step (from a finish event) take their first step next frame.
  const std::size_t count = tweens_.size();
  // By index, because a Step may register a tween and so reallocate tweens_.
  for (std::size_t i = 0; i < count; ++i) {
    MyTween* t = tweens_[i].get();
    if (t && t->isActiveAndEnabled()) t->Step(dt);
  }
  // Dead entries go only after the loop, so count and the indexes stay valid during it.
  std::erase_if(tweens_, [](const engine::Ref<MyTween>& r) { return !r; });
}

}  // namespace daifugo
