// A ray-hit filter: a hit on the object counts only while it is active in the scene. The
// engine's picking never hits inactive objects, so the marker only documents the intent.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace daifugo {

class IgnoreUiRaycastWhenInactive : public engine::Component {
 public:
  bool IsRaycastLocationValid() const { return object().activeInHierarchy(); }
};

}  // namespace daifugo
