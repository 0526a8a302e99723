// A widget that shows a whole texture: a player's icon, a picture decoded from PNG bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/render/Texture.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class TextureWidget : public Widget {
 public:
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
  // Decodes PNG bytes into a new texture; false (texture unchanged) when they do not decode.
  bool SetImageBytes(std::span<const std::uint8_t> png);
  void MakePixelPerfect();

  void Draw(UiDrawContext& ctx, const Affine2& localToPixels, float alpha) override;

 private:
  std::shared_ptr<Texture> texture_;
};

}  // namespace engine::ui
