/*
 * Pages through the shared rule sets, whose cursorPos is the one record of the selected page. Move
 * changes and saves that cursor, then UpdateCursorPos rebinds the views, shifts the pages object
 * one pitch aside and lets a spring pull it back to pagesTarget. Input is switched off at the
 * start of the slide and comes back in OnSpringArrived. A released drag ends in the same Move as
 * the page buttons.
 */
#include "screens/rules/RuleSetWindow.h"

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/SpringPosition.h"
#include "engine/ui/Sprite.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/UISpriteAdd.h"
#include "rules/RuleSet.h"
#include "screens/rules/ButtonRule.h"
#include "screens/rules/RuleSetStore.h"
#include "screens/rules/RuleView.h"

namespace daifugo {

RuleSet& RuleSetWindow::ruleSet() const {
  return RuleSetStore::Shared();
}

void RuleSetWindow::Start() {
  // A step of 0 puts the page at rest at once, with no spring, no events and no input lock.
  UpdateCursorPos(0);
  AnimatePageButtons(true);
  for (ButtonRule* b : ruleView->buttons()) {
    if (b != nullptr && pagesT != nullptr)
      b->EnableDragObject(*pagesT, [this] { OnReleaseDragItem(); });
  }
}

void RuleSetWindow::ShowPageIcon(int index, bool shown) const {
  engine::ui::Sprite* s = pageIcons[static_cast<size_t>(index)];
  if (s == nullptr) return;
  if (auto* mark = s->object().GetComponent<UISpriteAdd>())
    mark->SetVisible(shown);
  else
    s->SetAlpha(shown ? 1.0f : 0.0f);
}

void RuleSetWindow::FadePageIcon(int index, bool fadeIn, float delay) const {
  engine::ui::Sprite* s = pageIcons[static_cast<size_t>(index)];
  if (s == nullptr) return;
  if (auto* mark = s->object().GetComponent<UISpriteAdd>())
    mark->Fade(fadeIn, delay);
  else
    s->SetAlpha(fadeIn ? 1.0f : 0.0f);
}

void RuleSetWindow::AnimatePageButtons(bool on) const {
  for (engine::ui::Button* b : {buttonL, buttonR}) {
    if (b == nullptr) continue;
    engine::Object& o = b->object();
    if (on) {
      o.SetLocalScale({1, 1, 1});
      MyTween::Add(o, kIdleSeconds, 0, MyTween::Loop::PING_PONG)
          .Scale({kIdleScale, kIdleScale, 1}, MyTween::EaseOutSine);
    } else {
      // The pulse is dropped before the scale is reset, otherwise the button could stay at a size
      // from the middle of it.
      MyTween::Discard(o);
      o.SetLocalScale({1, 1, 1});
    }
  }
}

void RuleSetWindow::UpdateCursorPos(int cursorAdd) {
  RuleSet& set = ruleSet();
  if (nameInput != nullptr) nameInput->SetValue(set.currentSetName());
  // The view is bound to the stored rule itself, so edits made in it land directly in the shared
  // set.
  ruleView->SetRule(set.currentRule());
  if (cursorAdd == 0) {
    pagesT->SetLocalPosition(pagesTarget);
    for (int i = 0; i < RuleSet::SET_MAX; ++i) ShowPageIcon(i, i == set.cursorPos);
    return;
  }
  const float s = cursorAdd > 0 ? 1.0f : -1.0f;
  moving_ = true;
  onMoveStart();
  SetActiveButton(false);
  // cursorPos is already the new page here, so the step is undone to find the page being left.
  // With five sets, going +1 from 4 to 0 gives (0 - 1 + 10) % 5 = 4.
  const int left = (set.cursorPos - cursorAdd + 2 * RuleSet::SET_MAX) % RuleSet::SET_MAX;
  ruleViewScrollWork->object().SetActive(true);
  ruleViewScrollWork->SetRule(set.rules[static_cast<size_t>(left)]);
  const engine::Vec3 at = pagesT->localPosition();
  // The jump and the second view's opposite offset cancel out, so the old page stays where the
  // drag left it. Dragged to x = -120 with a step of +1, the pages go to 520 and the old page
  // shows at 520 - 640 = -120.
  pagesT->SetLocalPosition({at.x + s * PAGE_PITCH, at.y, at.z});
  ruleViewScrollWork->object().SetLocalPosition({-s * PAGE_PITCH, 0, 0});
  FadePageIcon(left, false, 0);
  FadePageIcon(set.cursorPos, true, kMarkFadeDelay);
  auto* spring = engine::ui::SpringPosition::Begin(*pagesT, pagesTarget, kSpringStrength);
  spring->onFinished.Clear();
  spring->onFinished += [this] { OnSpringArrived(); };
}

void RuleSetWindow::OnSpringArrived() {
  if (!moving_) return;
  moving_ = false;
  ruleViewScrollWork->object().SetActive(false);
  SetActiveButton(true);
  onMoveEnd();
}

void RuleSetWindow::Move(int cursorAdd) {
  RuleSet& set = ruleSet();
  // Adding SET_MAX keeps the sum from going negative, as % in C++ keeps the sign: with five sets,
  // -1 from page 0 gives (-1 + 0 + 5) % 5 = 4.
  set.cursorPos = (cursorAdd + set.cursorPos + RuleSet::SET_MAX) % RuleSet::SET_MAX;
  set.Save();
  UpdateCursorPos(cursorAdd);
}

void RuleSetWindow::OnChangeInput() {
  if (nameInput == nullptr) return;
  RuleSet& set = ruleSet();
  set.setNames[static_cast<size_t>(set.cursorPos)] = nameInput->value();
}

int RuleSetWindow::CheckMove() const {
  // Dragging left makes d positive and asks for the next page. With the target at 0 and a
  // threshold of 100, x = -120 gives +1, x = 60 gives 0, and exactly 100 already turns the page.
  const float d = pagesTarget.x - pagesT->localPosition().x;
  if ((d < 0 ? -d : d) < thresholdToMove) return 0;
  return d > 0 ? +1 : -1;
}

void RuleSetWindow::OnReleaseDragItem() {
  const int move = CheckMove();
  // The spring starts even when no page changes, so a short drag slides back; Move then attaches
  // the arrival handler for a real change.
  auto* spring = engine::ui::SpringPosition::Begin(*pagesT, pagesTarget, kSpringStrength);
  spring->onFinished.Clear();
  if (move != 0) Move(move);
}

void RuleSetWindow::SetActiveButton(bool on) {
  if (buttonL != nullptr) buttonL->SetEnabled(on);
  if (buttonR != nullptr) buttonR->SetEnabled(on);
  AnimatePageButtons(on);
  if (nameInput != nullptr) nameInput->SetEnabled(on);
  // The group buttons' colliders lie under the view, so clicks and new drags on them are off
  // together with the page buttons.
  for (auto* c : ruleView->object().GetComponentsInChildren<engine::ui::BoxCollider>(true))
    c->SetEnabled(on);
}

}  // namespace daifugo
