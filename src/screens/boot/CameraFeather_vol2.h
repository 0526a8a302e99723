#pragma once
// The camera of the download screen's feathers: a perspective view down the z axis from
// `distance` units, widened on screens taller than 1:2. Project maps a feather's world
// position to UI units on the screen and gives the scale of things at that depth.

#include "engine/Component.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace daifugo {

class CameraFeather_vol2 : public engine::Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float distance = 180;
  float viewHeight = 1136;  // the screen's height in UI units

  // The field of view for a screen: taller than 2 (height / width) widens it.
  static float FieldOfViewFor(float width, float height, float current);

  struct Projected {
    engine::Vec2 point;
    float scale = 1;
  };
  Projected Project(engine::Vec3 world) const;

 protected:
  void Start() override;
};

}  // namespace daifugo
