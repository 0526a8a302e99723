#pragma once

#include <string>
#include <vector>

namespace engine {

// An animation stored as data: keyed values of named properties over time. Whoever plays it
// (a tween, a sprite animation) reads the keys; the engine only stores and hands it out.
struct AnimationClip {
  struct Key {
    double time = 0;       // seconds from the clip's start
    std::string property;  // for example "localPosition.x", "alpha", "sprite"
    float value = 0;
    std::string text;  // for text-valued properties such as a sprite name
  };

  std::string name;
  double length = 0;
  bool loop = false;
  std::vector<Key> keys;  // in time order
};

}  // namespace engine
