/*
 * Shows a whole texture stretched over the widget's rectangle; the texture is replaced only after
 * new image bytes have decoded.
 */
#include "engine/ui/TextureWidget.h"

#include "engine/ui/UiDrawContext.h"

namespace engine::ui {

bool TextureWidget::SetImageBytes(std::span<const std::uint8_t> png) {
  auto decoded = Texture::FromImageBytes(png);
  if (!decoded) return false;
  texture_ = std::move(decoded);
  return true;
}

void TextureWidget::MakePixelPerfect() {
  if (texture_) SetSize(texture_->width(), texture_->height());
}

void TextureWidget::Draw(UiDrawContext& ctx, const Affine2& localToPixels, float alpha) {
  if (!texture_ || texture_->empty()) return;
  // The alpha passed in replaces the colour's own, so color_ contributes only its red, green and
  // blue here.
  Color tint = color_;
  tint.a = alpha;
  RectF src{0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
  ctx.renderer.DrawQuad(texture_.get(), src,
                        localToPixels * SoftwareRenderer::UnitToLocal(localRect()), tint, ctx.clip);
}

}  // namespace engine::ui
