/*
 * Assembles each feather as a child object with a body, air resistance, the flight component and a
 * picture, passing on the manager's mass, drag and camera. The body is added before the flight
 * component, whose Awake looks it up.
 */
#include "screens/boot/FeatherManager_vol2.h"

#include <cstdio>

#include "engine/Object.h"
#include "foundation/ui/UiBuild.h"
#include "screens/boot/AirResistance.h"
#include "screens/boot/Feather_vol2.h"

namespace daifugo {

engine::Vec3 FeatherManager_vol2::SpawnPosition(int index) {
  const int k = index % 5;
  // Indexes 0 to 4 give x = -40, -20, 0, 20, 40 with y = 75, 60, 75, 60, 75; index 5 starts over.
  return {20.0f * static_cast<float>(k) - 40, 15.0f * static_cast<float>((k + 1) % 2) + 60, 0};
}

std::string FeatherManager_vol2::FeatherName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "feather_%03d", index);
  return name;
}

Feather_vol2* FeatherManager_vol2::Spawn(int index) {
  engine::Object* root = engine::Object::Create(FeatherName(index), &object());
  auto* body = root->AddComponent<FeatherBody>();
  body->mass = mass;
  body->position = SpawnPosition(index);
  root->AddComponent<AirResistance>()->coefficient = coefficient;
  auto* feather = root->AddComponent<Feather_vol2>();
  feather->camera = camera;
  // The picture: a soft vane, narrow and long.
  engine::ui::Sprite* picture =
      uibuild::SpriteChild(*root, "Model", "title", "page_icon_on", 4, 13, 1);
  picture->SetColor(engine::Color::FromBytes(205, 168, 120));
  feather->child = picture;
  // Invisible until the feather's own fade raises the alpha.
  picture->SetAlpha(0);
  return feather;
}

}  // namespace daifugo
