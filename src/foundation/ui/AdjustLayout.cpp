/*
 * Computes one downward shift from the status bar and banner heights and adds it to the local
 * position of the component's object. The shift lives in statics shared by all instances: the
 * first Awake fills it, using that object's pixel size adjustment, and later ones reuse it until
 * ResetRun.
 */
#include "foundation/ui/AdjustLayout.h"

#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/ScreenMetrics.h"
#include "services/Ads.h"
#include "services/GameServer.h"
#include "services/Services.h"

namespace daifugo {

float AdjustLayout::GetBannerHeight() {
  return Config::instance().banner ? services::Services::Ad().GetBannerSize().y : 0.0f;
}

float AdjustLayout::GetOffsetY(float a) {
  // Both heights are scaled by the pixel size adjustment first, because defaultChatHeight is
  // already in UI units.
  const float s = a * services::Services::Ad().GetStatusBarHeight();
  const float b = a * GetBannerHeight();
  if (services::Services::Server().AppDebug())
    engine::Log("bannerHeight=" + std::to_string(b) + ",statusBarHeight=" + std::to_string(s) +
                ",defaultChatHeight=" + std::to_string(defaultChatHeight));
  return s + b > defaultChatHeight ? s + b - defaultChatHeight : s;
}

void AdjustLayout::Awake() {
  if (!initialized) {
    // IsIPhoneX gives a zero offset, which still counts as initialized, so later instances skip
    // the calculation too.
    offset =
        services::Services::Ad().IsIPhoneX()
            ? engine::Vec3{}
            : engine::Vec3{0, -GetOffsetY(ScreenMetrics::For(object()).pixelSizeAdjustment), 0};
    initialized = true;
  }
  if (offset.x != 0 || offset.y != 0 || offset.z != 0)
    object().SetLocalPosition(object().localPosition() + offset);
}

}  // namespace daifugo
