// Turns the raw pointer events of one frame (mouse with a held button, touch fingers) into
// finger reports: every down and up is kept in order, and the motion between them is merged
// into one report a frame whose delta is the whole movement since the previous report.
#pragma once

#include <map>
#include <vector>

#include "engine/input/FingerReport.h"

namespace engine {

class PointerCoalescer {
 public:
  // The window height turns SDL's y-down pixels into y-up screen points.
  void SetScreenHeight(int height) { screenHeight_ = height; }

  // Raw positions in window pixels, y down, as SDL reports them.
  void Down(int fingerId, float x, float y);
  void Move(int fingerId, float x, float y);  // ignored while that finger is not down
  void Up(int fingerId, float x, float y);    // ignored while that finger is not down
  void Cancel();                              // the window lost focus: every finger goes up

  // The reports gathered since the last call, in order.
  std::vector<FingerReport> TakeReports();

  int touchCount() const { return static_cast<int>(down_.size()); }
  bool IsDown(int fingerId) const { return down_.count(fingerId) > 0; }

 private:
  Vec2f ToScreen(float x, float y) const { return {x, static_cast<float>(screenHeight_) - y}; }
  int screenHeight_ = 0;
  std::map<int, Vec2f> down_;  // finger -> last reported position
  std::vector<FingerReport> pending_;
};

}  // namespace engine
