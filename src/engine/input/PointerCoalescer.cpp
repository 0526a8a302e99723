/*
 * Builds finger reports from raw events. down_ says both which fingers are down and where each was
 * last reported, so each delta is measured from there. TakeReports empties the list but keeps
 * down_, so a drag goes on in a new report next frame.
 */
#include "engine/input/PointerCoalescer.h"

namespace engine {

void PointerCoalescer::Down(int fingerId, float x, float y) {
  Vec2f p = ToScreen(x, y);
  if (down_.count(fingerId)) Up(fingerId, x, y);  // a lost release: close the old touch first
  down_[fingerId] = p;
  pending_.push_back({FingerPhase::Down, fingerId, p, {}});
}

void PointerCoalescer::Move(int fingerId, float x, float y) {
  auto it = down_.find(fingerId);
  if (it == down_.end()) return;
  Vec2f p = ToScreen(x, y);
  // Merge with this finger's motion report of this frame, unless a down or up came between.
  for (auto r = pending_.rbegin(); r != pending_.rend(); ++r) {
    if (r->fingerId != fingerId) continue;
    if (r->phase == FingerPhase::Moved) {
      // A finger reported at x 10 that moves to 15 and then 22 ends with delta 5 + 22 - 15 = 12.
      r->delta = {r->delta.x + p.x - it->second.x, r->delta.y + p.y - it->second.y};
      r->position = p;
      it->second = p;
      return;
    }
    break;
  }
  Vec2f delta{p.x - it->second.x, p.y - it->second.y};
  if (delta.x == 0 && delta.y == 0) return;
  it->second = p;
  pending_.push_back({FingerPhase::Moved, fingerId, p, delta});
}

void PointerCoalescer::Up(int fingerId, float x, float y) {
  auto it = down_.find(fingerId);
  if (it == down_.end()) return;
  // Reports the last stretch of motion before the Up, whose own delta is zero.
  Move(fingerId, x, y);
  pending_.push_back({FingerPhase::Up, fingerId, it->second, {}});
  down_.erase(it);
}

void PointerCoalescer::Cancel() {
  while (!down_.empty()) {
    auto it = down_.begin();
    pending_.push_back({FingerPhase::Up, it->first, it->second, {}});
    down_.erase(it);
  }
}

std::vector<FingerReport> PointerCoalescer::TakeReports() {
  std::vector<FingerReport> out;
  out.swap(pending_);
  return out;
}

}  // namespace engine
