#pragma once
// One feather of the download screen: it fades in, gets a downward push with a random
// sideways force and spin, a second random push a moment later, fades out and removes
// itself. While it moves its constant force acts every frame; the air resistance slows it.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/Vec3.h"
#include "engine/ui/Sprite.h"
#include "screens/boot/CameraFeather_vol2.h"
#include "screens/boot/FeatherBody.h"

namespace daifugo {

class Feather_vol2 : public engine::Component {
 public:
  static constexpr float INIT_SPEED_Y = -800;

  float fadeSpeed = 2;
  engine::Ref<engine::ui::Sprite> child;  // the feather's picture; its alpha fades
  engine::Ref<FeatherBody> rigidbody;
  engine::Ref<CameraFeather_vol2> camera;
  engine::Vec3 forceNow{0, INIT_SPEED_Y, 0};
  float gravity = 100;
  bool isMove = false;

  // The first push's change of the constant force for a sideways draw r: gravity loses |r|
  // and the force gains (r, -gravity), which points up once |r| exceeds 100.
  static void ApplyFirstImpulse(float r, float& gravity, engine::Vec3& forceNow);
  // One frame's fade: toward 1 (in) or 0 (out) by dt × speed, ending exactly there.
  static float FadeStep(float alpha, float dt, float speed, bool in);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  engine::Task Fly();
  engine::Task Fade(bool in);
  void SetAlpha(float alpha);
};

}  // namespace daifugo
