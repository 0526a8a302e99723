#pragma once
// The lesson's hint arrow, made under the object it points at: a card to play, the pass button
// or the rule button. It bobs in a looping clip; on a card or the pass button it hides at the
// first touch or key and comes back after more than 3 s without input, while on the rule button
// it stays until the lesson destroys it.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/Vec3.h"

namespace daifugo {

class TutorialArrow : public engine::Component {
 public:
  enum class Type { Card = 0, ButtonPass = 1, ButtonRule = 2 };

  static constexpr std::string_view kTemplate = "TutorialArrow";
  static constexpr std::string_view kClipDrag = "ArrowTutorialDrag";
  static constexpr std::string_view kClipTap = "ArrowTutorialTap";
  // Seconds without input after which a hidden arrow shows again.
  static constexpr double kShowAgainSeconds = 3;

  // Over the card's left strip, the part a fanned hand leaves in sight.
  engine::Vec3 offsetCard{-34, 86, 0};
  engine::Vec3 offsetPass{-150, 0, 0};
  engine::Vec3 offsetRule{-120, 0, 0};
  engine::Ref<engine::Object> rootArrow;
  Type type = Type::Card;
  bool initialized = false;
  bool enableHide = true;
  double timeNoInput = 0;

  void Init(Type arrowType);
  // The looping clip that plays, empty before the start.
  const std::string& clip() const { return clip_; }
  bool shown() const;

  // The template: the arrow's root and its sprite (registered as "TutorialArrow").
  static void Build(engine::Object& root);
  static void EnsureRegistered();

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Task PlayWhenReady();
  void Play(std::string_view clipName);
  std::string clip_;
};

}  // namespace daifugo
