#pragma once
// The banner layout measures every part of the app shares: the screen's shape class, the top
// banner's size in screen pixels, and the status bar and notch (none on the desktop). The
// Android-side banner plug-in this class fronts on phones has no counterpart here; no
// adapter derives from it.

#include <string_view>

#include "engine/Vec2.h"

namespace kestrel::ad {

class AdPluginNative {
 public:
  enum class AspectType {
    Unknown = 0,
    iPad = 1,
    iPhone6p = 2,
    iPhone6 = 3,
    iPhone5 = 4,
    iPhone4 = 5
  };

  static float GetStatusBarHeight() { return 0.0f; }
  static float GetStatusBarHeightNative() { return 0.0f; }
  static bool IsIPhoneX() { return false; }
  // The class of the current screen; logs one line with the measures.
  static AspectType GetAspectType();
  static AspectType GetAspectType(int width, int height);
  // The banner's size on the current screen: the base shape spanning the short side.
  static engine::Vec2 GetBannerSize();
  static engine::Vec2 GetBannerSize(int width, int height);
  static std::string_view Name(AspectType type);
};

}  // namespace kestrel::ad
