/*
 * Sorts screens into shape classes by the ratio of long to short side and derives the banner size
 * from the class. Width and height may come in either order.
 */
#include "ads/AdPluginNative.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/Log.h"
#include "engine/render/Screen.h"

namespace kestrel::ad {
namespace {

AdPluginNative::AspectType Classify(float r) {
  using A = AdPluginNative::AspectType;
  if (r > 1.3f && r < 1.4166667f) return A::iPad;
  if (r < 1.6375f) return A::iPhone4;
  if (r < 1.7763889f) return A::iPhone5;
  if (r < 1.7782222f) return A::iPhone6p;
  if (r < 1.8f) return A::iPhone6;
  return A::Unknown;
}

}  // namespace

std::string_view AdPluginNative::Name(AspectType type) {
  static constexpr std::array<std::string_view, 6> names{"Unknown", "iPad",    "iPhone6p",
                                                         "iPhone6", "iPhone5", "iPhone4"};
  return names[static_cast<std::size_t>(type)];
}

AdPluginNative::AspectType AdPluginNative::GetAspectType(int width, int height) {
  const int longSide = std::max(width, height);
  // A zero side counts as 1 to keep the division valid.
  const int shortSide = std::max(1, std::min(width, height));
  const float r = static_cast<float>(longSide) / static_cast<float>(shortSide);
  const AspectType type = Classify(r);
  engine::Log("w=" + std::to_string(shortSide) + ",h=" + std::to_string(longSide) +
              ",aspect=" + std::to_string(r) + ",result=" + std::string(Name(type)));
  return type;
}

AdPluginNative::AspectType AdPluginNative::GetAspectType() {
  return GetAspectType(engine::Screen::width(), engine::Screen::height());
}

engine::Vec2 AdPluginNative::GetBannerSize(int width, int height) {
  const bool pad = GetAspectType(width, height) == AspectType::iPad;
  const engine::Vec2 base = pad ? engine::Vec2{768.0f, 90.0f} : engine::Vec2{320.0f, 50.0f};
  // For 750 by 1334 the scale is 750 / 320 = 2.34375, giving a banner of 750 by 117.1875.
  const float scale = static_cast<float>(std::min(width, height)) / base.x;
  return {base.x * scale, base.y * scale};
}

engine::Vec2 AdPluginNative::GetBannerSize() {
  return GetBannerSize(engine::Screen::width(), engine::Screen::height());
}

}  // namespace kestrel::ad
