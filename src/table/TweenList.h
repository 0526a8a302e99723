// The tweens a view started for one step of the table, which the table controller waits on
// before the engine goes on. A tween reads as none once its object is gone.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "foundation/tween/MyTween.h"

namespace daifugo {

using TweenList = std::vector<engine::Ref<MyTween>>;

// Whether any tween of the list still runs.
inline bool AnyRunning(const TweenList& tweens) {
  for (const engine::Ref<MyTween>& t : tweens) {
    if (MyTween* tween = t.get(); tween && tween->isRunning()) return true;
  }
  return false;
}

}  // namespace daifugo
