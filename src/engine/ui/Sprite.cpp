/*
 * Looks the sprite up by name on each use instead of keeping a pointer, so no result outlives a
 * change of atlas. Setting a name also sets the enabled state; changing the atlas clears the name
 * but leaves that state, so set the name after the atlas.
 */
#include "engine/ui/Sprite.h"

#include "engine/ui/UiDrawContext.h"

namespace engine::ui {

void Sprite::SetAtlas(std::shared_ptr<Atlas> atlas) {
  atlas_ = std::move(atlas);
  spriteName_.clear();
}

void Sprite::SetSpriteName(const std::string& name) {
  spriteName_ = name;
  SetEnabled(currentSprite() != nullptr);
}

void Sprite::SetSpriteNamePixelPerfect(const std::string& name) {
  SetSpriteName(name);
  MakePixelPerfect();
}

void Sprite::MakePixelPerfect() {
  // An unknown name leaves the size as it was.
  if (const AtlasSprite* s = currentSprite()) SetSize(s->rect.w, s->rect.h);
}

const AtlasSprite* Sprite::currentSprite() const {
  return atlas_ && !spriteName_.empty() ? atlas_->Find(spriteName_) : nullptr;
}

void Sprite::Draw(UiDrawContext& ctx, const Affine2& localToPixels, float alpha) {
  const AtlasSprite* s = currentSprite();
  // A found sprite implies an atlas, so atlas_ is not null past the first test.
  if (!s || !atlas_->texture()) return;
  Color tint = color_;
  tint.a = alpha;
  ctx.renderer.DrawSprite(*atlas_->texture(), *s, localRect(), localToPixels, tint, ctx.clip,
                          {fillKind, fillAmount, invertFill});
}

}  // namespace engine::ui
