// One stackable entry of the field status panel: it takes `offset` units of height while its
// mark is shown. The lock entry takes the default height while none of its suit icons shows.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace daifugo {

class FieldStatusOffset : public engine::Component {
 public:
  static constexpr int defaultOffset = 42;

  engine::Ref<engine::Object> activeTarget;
  int offset = defaultOffset;
  bool isShibari = false;
  std::vector<engine::Ref<engine::Object>> suitList;

  int GetOffset() const {
    if (!isShibari) return offset;
    for (const engine::Ref<engine::Object>& suit : suitList) {
      if (suit && suit->activeSelf()) return offset;
    }
    return defaultOffset;
  }
};

}  // namespace daifugo
