#include "engine/render/QuadCache.h"

#include <bit>
#include <utility>

namespace engine {
namespace {

// Runs shorter than this stay inside the blended span around them: splitting them off would
// cost more than it saves.
constexpr int kMinRun = 8;

std::uint32_t AlphaOf(std::uint32_t argb) {
  return argb >> 24;
}

// The end of the run from x on whose colours all have alpha `a` (255 or 0: four colours at
// once are checked by their joint bits).
int RunEnd(const std::uint32_t* colors, int x, int end, std::uint32_t a) {
  for (; x + 4 <= end; x += 4) {
    const std::uint32_t* c = colors + x;
    const std::uint32_t joint = a == 255 ? c[0] & c[1] & c[2] & c[3] : c[0] | c[1] | c[2] | c[3];
    if (AlphaOf(joint) != a) break;
  }
  while (x < end && AlphaOf(colors[x]) == a) ++x;
  return x;
}

// Appends span's pixels to out: opaque and clear runs of at least kMinRun pixels cut out of
// the blended rest, the clear ones dropped.
void SplitSpan(const QuadCache::Span& span, const std::uint32_t* colors,
               std::vector<QuadCache::Span>& out) {
  const int n = span.x1 - span.x0;
  const std::uint32_t* c = colors + span.offset;
  int blendFrom = 0;
  auto emit = [&](int from, int to, bool opaque) {
    if (from < to)
      out.push_back({span.y, span.x0 + from, span.x0 + to, span.offset + from, opaque});
  };
  for (int x = 0; x < n;) {
    const std::uint32_t a = AlphaOf(c[x]);
    const int end = (a == 255 || a == 0) ? RunEnd(c, x, n, a) : x + 1;
    if (end - x >= kMinRun) {
      emit(blendFrom, x, false);
      if (a == 255) emit(x, end, true);
      blendFrom = end;
    }
    x = end;
  }
  emit(blendFrom, n, false);
}

}  // namespace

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

void QuadCache::Finish(Quad& quad) {
  colors_ += quad.colors.size();
  std::vector<Span> split;
  split.reserve(quad.spans.size());
  for (const Span& span : quad.spans) SplitSpan(span, quad.colors.data(), split);
  quad.spans = std::move(split);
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
