#include "engine/render/QuadCache.h"

#include <bit>

namespace engine {

QuadCache::Key QuadCache::MakeKey(const Texture& texture, RectF src, const Affine2& m, Color tint,
                                  RectI clip) {
  Key key;
  key.texture = reinterpret_cast<std::uintptr_t>(&texture);
  key.version = texture.version();
  const float floats[] = {src.x, src.y, src.w, src.h,  m.a,    m.b,    m.c,
                          m.d,   m.tx,  m.ty,  tint.r, tint.g, tint.b, tint.a};
  std::size_t i = 0;
  for (float f : floats) key.words[i++] = std::bit_cast<std::uint32_t>(f);
  for (int v : {clip.x, clip.y, clip.w, clip.h}) key.words[i++] = static_cast<std::uint32_t>(v);
  return key;
}

std::size_t QuadCache::KeyHash::operator()(const Key& key) const {
  // FNV-1a over the key's words.
  std::uint64_t h = 1469598103934665603ULL;
  auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ULL;
  };
  mix(key.texture);
  mix(key.version);
  for (std::uint32_t w : key.words) mix(w);
  return static_cast<std::size_t>(h);
}

const QuadCache::Quad* QuadCache::Find(const Key& key) {
  auto it = quads_.find(key);
  if (it == quads_.end()) return nullptr;
  it->second.lastFrame = frame_;
  return &it->second;
}

QuadCache::Quad* QuadCache::Begin(const Key& key, std::size_t pixels) {
  if (colors_ + pixels > kMaxColors) return nullptr;
  Quad& quad = quads_[key];
  colors_ -= quad.colors.size();  // a key begun again replaces its colours
  quad.spans.clear();
  quad.colors.clear();
  quad.colors.reserve(pixels);
  quad.lastFrame = frame_;
  return &quad;
}

void QuadCache::Finish(const Quad& quad) {
  colors_ += quad.colors.size();
}

void QuadCache::NextFrame() {
  for (auto it = quads_.begin(); it != quads_.end();) {
    if (it->second.lastFrame < frame_) {
      colors_ -= it->second.colors.size();
      it = quads_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace engine
