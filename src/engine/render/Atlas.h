// A sprite atlas: one texture and its named sprites in the atlas's own order. The texture can
// be replaced at run time (a banner atlas's texture arrives later as a download); every sprite
// widget that uses the atlas draws from the new texture from the next frame on.
//
// On disk an atlas NAME is "NAME.png" and "NAME.atlas", one line per sprite:
//   spriteName x y w h [border l t r b]
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/AtlasSprite.h"
#include "engine/render/Texture.h"

namespace engine {

class Atlas {
 public:
  Atlas() = default;
  explicit Atlas(std::string name) : name_(std::move(name)) {}

  // Parses the sprite list text; false with the first bad line's reason in *error.
  bool ParseSpriteList(std::string_view text, std::string* error = nullptr);

  // Loads "<folder>/<name>.atlas" and "<folder>/<name>.png"; null with a reason on failure.
  static std::shared_ptr<Atlas> Load(const std::string& folder, const std::string& name,
                                     std::string* error = nullptr);

  void AddSprite(AtlasSprite sprite);
  const AtlasSprite* Find(std::string_view spriteName) const;
  const std::vector<AtlasSprite>& sprites() const { return sprites_; }
  std::vector<std::string> spriteNames() const;

  const std::string& name() const { return name_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

 private:
  std::string name_;
  std::shared_ptr<Texture> texture_;
  std::vector<AtlasSprite> sprites_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace engine
