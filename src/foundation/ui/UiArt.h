// The project's art as the UI uses it: atlases ("ui", "medal", "table"...), digit fonts
// ("font_bronze", "font_gray") and icon pictures ("icon_default"), read once each from the
// assets folder (atlas/NAME.atlas + .png, icon/NAME.png). A missing file is logged once and
// gives none, so a screen without its art still runs (its sprites draw nothing).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/render/Atlas.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Texture.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Sprite;
class Label;
}  // namespace engine::ui

namespace daifugo {

class UiArt {
 public:
  UiArt() = delete;

  static std::shared_ptr<engine::Atlas> Atlas(const std::string& name);
  static std::shared_ptr<engine::BitmapFont> Font(const std::string& name);
  static std::shared_ptr<engine::Texture> Icon(const std::string& name);
  // Forgets what was read (tests that point the assets folder elsewhere).
  static void Clear();
  // Releases the art that nothing but this store holds any more (what the scene just left
  // used); it is read again when next asked for. Gives how many were released.
  static std::size_t UnloadUnused();

  // Small builders for templates: a sprite of an atlas, a TrueType label.
  static engine::ui::Sprite* AddSprite(engine::Object& object, const std::string& atlas,
                                       const std::string& sprite, int width, int height, int depth);
  static engine::ui::Label* AddLabel(engine::Object& object, const std::string& text, int fontSize,
                                     int width, int height, int depth);
};

}  // namespace daifugo
