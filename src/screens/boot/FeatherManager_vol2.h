#pragma once
// Spawns the download screen's feathers: five starting places above the percentage, taken
// in turn by the running index.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vec3.h"
#include "screens/boot/CameraFeather_vol2.h"

namespace daifugo {

class Feather_vol2;

class FeatherManager_vol2 : public engine::Component {
 public:
  // The mass and drag the scene gives every feather.
  float mass = 1;
  float coefficient = 1;
  engine::Ref<CameraFeather_vol2> camera;

  // The starting place of feather `index` (world units, relative to the manager).
  static engine::Vec3 SpawnPosition(int index);
  // "feather_" and the index in three digits.
  static std::string FeatherName(int index);

  Feather_vol2* Spawn(int index);
};

}  // namespace daifugo
