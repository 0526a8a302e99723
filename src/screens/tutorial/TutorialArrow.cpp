#include "screens/tutorial/TutorialArrow.h"

#include "engine/Object.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Panel.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {
namespace {

// The clips move the arrow's sprite along the arrow (its local down) and back.
constexpr float kDragReach = 60;
constexpr float kTapReach = 18;

bool AnyInput() {
  return engine::Input::anyKey() || engine::Input::touchCount() > 0;
}

}  // namespace

void TutorialArrow::EnsureRegistered() {
  if (!engine::Templates::Exists(kTemplate)) {
    engine::Templates::Register(std::string(kTemplate), &TutorialArrow::Build);
  }
}

void TutorialArrow::Build(engine::Object& root) {
  using namespace uibuild;
  root.AddComponent<engine::ui::Panel>()->depth = 60;
  auto* arrow = root.AddComponent<TutorialArrow>();
  engine::Object* turn = Child(root, "RootArrow");
  // The cursor art points down; the sprite sits above the root so the tip touches the target.
  SpriteChild(*turn, "Sprite", "table", "turn_cursor", 88, 76, 5, 0, 0);
  arrow->rootArrow = turn;
}

void TutorialArrow::Init(Type arrowType) {
  type = arrowType;
  engine::Object& self = object();
  switch (type) {
    case Type::Card: {
      self.SetLocalPosition(offsetCard);
      // The arrow stands upright whatever the tilt of the card in the fan.
      const engine::Object* card = self.parent();
      const float tilt = card ? card->localEulerAngles().z : 0;
      self.SetLocalEulerAngles({0, 0, -tilt});
      enableHide = true;
      break;
    }
    case Type::ButtonPass:
      self.SetLocalPosition(offsetPass);
      if (rootArrow) rootArrow->SetLocalEulerAngles({0, 0, 90});
      enableHide = true;
      break;
    case Type::ButtonRule:
      self.SetLocalPosition(offsetRule);
      if (rootArrow) rootArrow->SetLocalEulerAngles({0, 0, 90});
      enableHide = false;
      break;
  }
  initialized = true;
}

bool TutorialArrow::shown() const {
  return rootArrow && rootArrow->activeSelf();
}

void TutorialArrow::Start() {
  PlayWhenReady();
}

engine::Task TutorialArrow::PlayWhenReady() {
  co_await engine::Until([this] { return initialized; });
  Play(type == Type::Card ? kClipDrag : kClipTap);
}

void TutorialArrow::Play(std::string_view clipName) {
  clip_ = std::string(clipName);
  engine::Object* turn = rootArrow.get();
  engine::Object* sprite = turn ? turn->FindChild("Sprite") : nullptr;
  if (!sprite) return;
  const bool drag = clipName == kClipDrag;
  // Up over the target and down onto it, again and again.
  const float reach = drag ? kDragReach : kTapReach;
  sprite->SetLocalPosition({0, reach + 38, 0});
  MyTween::Add(*sprite, drag ? 0.8f : 0.4f, 0, MyTween::Loop::PING_PONG)
      .Move({0, 38, 0}, MyTween::EaseOutSine);
}

void TutorialArrow::Update() {
  if (!initialized || !rootArrow) return;
  const bool input = AnyInput();
  if (rootArrow->activeSelf()) {
    if (input) {
      if (enableHide) rootArrow->SetActive(false);
      timeNoInput = 0;
    }
    return;
  }
  if (input) {
    timeNoInput = 0;
    return;
  }
  timeNoInput += engine::Time::deltaTime();
  if (timeNoInput > kShowAgainSeconds) {
    rootArrow->SetActive(true);
    // Its tween stopped with the hidden object; the clip starts again.
    Play(clip_);
  }
}

}  // namespace daifugo
