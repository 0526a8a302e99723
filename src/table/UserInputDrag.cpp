/*
 * Carries out one drag at a time, with the component's enabled state as the sign that one is
 * running. StartDrag collects the selected inputs, each finger move sends their sprites after the
 * finger, and the release judges the height and reports it through the finish callback. Clear ends
 * a drag without reporting.
 */
#include "table/UserInputDrag.h"

#include <algorithm>
#include <utility>

#include "engine/Object.h"
#include "engine/ui/UiCamera.h"
#include "table/CardInput.h"
#include "table/CardSprite.h"

namespace daifugo {

void UserInputDrag::Awake() {
  SetEnabled(false);
}

std::vector<CardInput*> UserInputDrag::Dragged() const {
  std::vector<CardInput*> out;
  for (const engine::Ref<CardInput>& ref : cardDrags) {
    if (CardInput* input = ref.get()) out.push_back(input);
  }
  return out;
}

void UserInputDrag::StartDrag(const std::vector<CardInput*>& inputs,
                              std::function<void(bool)> finish) {
  SetEnabled(true);
  cardDrags.clear();
  for (CardInput* input : inputs) {
    if (!input->isFocus()) continue;
    cardDrags.emplace_back(input);
    // The same amount is added to each card, which keeps their order among themselves.
    if (CardSprite* s = input->sprite()) s->SetDepth(s->depth() + kDepthRaise);
  }
  onFinish = std::move(finish);
}

void UserInputDrag::_OnFingerMove(const engine::FingerReport& finger) {
  const std::vector<CardInput*> dragged = Dragged();
  if (!enabled() || dragged.empty()) return;
  engine::Object& first = dragged.front()->object();
  engine::ui::UiCamera* camera = uiCamera.get();
  if (!camera) camera = engine::ui::UiCamera::Find(first);
  if (!camera) return;
  const engine::Vec2f world = camera->ScreenToWorldPoint(finger.position);
  engine::Vec3 point{world.x, world.y, 0};
  if (engine::Object* hand = first.parent()) point = hand->InverseTransformPoint(point);
  const size_t n = dragged.size();
  // Centres the row on the finger: at a pitch of 104, three cards sit at -104, 0 and 104, two at
  // -52 and 52.
  float x = -cardPitchX * static_cast<float>(n - 1) / 2;
  for (CardInput* input : dragged) {
    if (CardSprite* s = input->sprite()) {
      s->Move(point.x + x, point.y + cardOffsetY, point.z, kFollowSeconds, 0);
    }
    x += cardPitchX;
  }
}

void UserInputDrag::_OnFingerUp(const engine::FingerReport& /*finger*/) {
  SetEnabled(false);
  const std::vector<CardInput*> dragged = Dragged();
  // If all dragged cards were removed meanwhile, the drag ends with no report.
  if (dragged.empty()) return;
  // Judged by where the middle card has got to, not by the finger, which the cards follow with a
  // delay.
  const bool drop = dragged[dragged.size() / 2]->object().localPosition().y > dropThreshold;
  // Moved out first because Clear drops it; the call comes last, when the drag is already over.
  std::function<void(bool)> finish = std::move(onFinish);
  Clear();
  if (finish) finish(drop);
}

void UserInputDrag::Remove(CardInput* input) {
  if (!enabled()) return;
  std::erase_if(cardDrags, [&](const engine::Ref<CardInput>& ref) { return ref.get() == input; });
}

void UserInputDrag::Clear() {
  SetEnabled(false);
  cardDrags.clear();
  onFinish = nullptr;
}

}  // namespace daifugo
