// Colours of filtered quads (resized or turned sprites) kept from one frame to the next. A quad
// drawn again with the same texture content, source, placement, tint and clip takes its colours
// from here instead of sampling the texture again, so a table at rest costs little more than
// copying; what reaches the frame is the same either way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Affine2.h"
#include "engine/render/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

class QuadCache {
 public:
  // Colours kept at most (16 MB); quads beyond it are drawn without being kept.
  static constexpr std::size_t kMaxColors = std::size_t{4} << 20;

  // Everything a filtered quad's colours depend on; floats compared by their bits.
  struct Key {
    std::uintptr_t texture = 0;
    std::uint64_t version = 0;
    std::array<std::uint32_t, 18> words{};  // source, transform, tint and clip
    bool operator==(const Key&) const = default;
  };
  static Key MakeKey(const Texture& texture, RectF src, const Affine2& unitToScreen, Color tint,
                     RectI clip);

  // One pixel row of a quad: [x0, x1) of row y, its colours from `offset` on. An opaque span
  // is copied onto the frame as it is; the others are blended.
  struct Span {
    int y, x0, x1;
    std::size_t offset;
    bool opaque = false;
  };
  struct Quad {
    std::vector<Span> spans;
    std::vector<std::uint32_t> colors;  // before blending onto the frame
    std::uint64_t lastFrame = 0;
  };

  // The kept quad for the key, marked as drawn this frame; null when there is none.
  const Quad* Find(const Key& key);
  // A new, empty quad to fill while drawing; null when about `pixels` colours would not fit.
  Quad* Begin(const Key& key, std::size_t pixels);
  // Counts a filled quad's colours against the budget and splits its spans into opaque runs,
  // to be copied, and the rest, to be blended; fully transparent runs are left out.
  void Finish(Quad& quad);
  // Starts a frame: quads not drawn during the frame before are dropped.
  void NextFrame();

  std::size_t size() const { return quads_.size(); }
  std::size_t colorCount() const { return colors_; }

 private:
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  std::unordered_map<Key, Quad, KeyHash> quads_;
  std::size_t colors_ = 0;
  std::uint64_t frame_ = 1;
};

}  // namespace engine
