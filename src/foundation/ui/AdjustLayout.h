// Moves its object down by the part of the top banner (and status bar) that the layout does
// not already leave room for. The offset is worked out once per run by the first instance
// and reused everywhere, so a change of the banner option counts from the next start.
#pragma once

#include "engine/Component.h"
#include "engine/Vec3.h"

namespace daifugo {

class AdjustLayout : public engine::Component {
 public:
  static constexpr float defaultChatHeight = 96;
  static inline bool initialized = false;
  static inline engine::Vec3 offset;

  // UI units: the status bar, plus the banner beyond defaultChatHeight.
  static float GetOffsetY(float pixelSizeAdjustment);
  // Screen pixels of the banner when the option is on, else 0.
  static float GetBannerHeight();
  // Forgets the offset of this run (tests).
  static void ResetRun() {
    initialized = false;
    offset = {};
  }

 protected:
  void Awake() override;
};

}  // namespace daifugo
