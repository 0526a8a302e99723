// One entry of a tween: what it writes at a fraction v (0..1) of the pass.
#pragma once

namespace daifugo {

class TweenInfo {
 public:
  virtual ~TweenInfo() = default;
  virtual void Update(float v) = 0;
};

}  // namespace daifugo
