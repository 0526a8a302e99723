// A sprite of an atlas by name, stretched (or nine-sliced, when the sprite has a border)
// over the widget's rectangle, optionally filled only in part (radial for gauges, or a bar).
// A name the atlas does not hold disables the widget: it draws nothing until a good name.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Atlas.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Sprite : public Widget {
 public:
  const std::shared_ptr<Atlas>& atlas() const { return atlas_; }
  // Clears the sprite name (the old one may not exist in the new atlas); null clears both.
  void SetAtlas(std::shared_ptr<Atlas> atlas);

  const std::string& spriteName() const { return spriteName_; }
  void SetSpriteName(const std::string& name);
  // The same, then the widget takes the sprite's own pixel size.
  void SetSpriteNamePixelPerfect(const std::string& name);
  void MakePixelPerfect();
  const AtlasSprite* currentSprite() const;

  FillKind fillKind = FillKind::Full;
  float fillAmount = 1.0f;
  bool invertFill = false;

  void Draw(UiDrawContext& ctx, const Affine2& localToPixels, float alpha) override;

 private:
  std::shared_ptr<Atlas> atlas_;
  std::string spriteName_;
};

}  // namespace engine::ui
