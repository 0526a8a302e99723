/*
 * Runs a drop-down list that is built once, hidden, and then opened and closed by coroutines. Open
 * stores the callback, Choose moves the cursor, answers and closes, and Close alone gives no
 * answer. All three return at once while animating_ is set, so two animations never overlap. The
 * object's active state doubles as the open state, and the item colliders are on only while the
 * open list stands still.
 */
#include "screens/rules/RuleFieldDropdown.h"

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

void RuleFieldDropdown::Open(int32_t currentParam, std::function<void(int32_t)> onResult) {
  if (animating_) return;
  onResult_ = std::move(onResult);
  // isOpen reads this state, so the list counts as open from here until the closing animation has
  // ended.
  object().SetActive(true);
  SetCursor(currentParam);
  OpenAnimation();
}

void RuleFieldDropdown::Close() {
  if (animating_ || !isOpen()) return;
  // Dropping the callback means that closing without a choice reports nothing.
  onResult_ = nullptr;
  SetItemColliders(false);
  CloseAnimation();
}

bool RuleFieldDropdown::isOpen() const {
  return object().activeSelf();
}

// Items without a tween count as still, so an empty list never holds up the coroutines that wait
// on this.
bool RuleFieldDropdown::ItemsMoving() const {
  for (engine::Object* item : itemObjects_)
    if (auto* tween = item->GetComponent<MyTween>(); tween != nullptr && tween->isRunning())
      return true;
  return false;
}

void RuleFieldDropdown::SetItemColliders(bool on) {
  for (engine::Object* item : itemObjects_)
    if (auto* collider = item->GetComponent<engine::ui::BoxCollider>()) collider->SetEnabled(on);
}

engine::Task RuleFieldDropdown::OpenAnimation() {
  animating_ = true;
  SetButtonDepth(true);
  frameUnder_->SetActive(false);
  // Items and the lower frame stay hidden until the upper frame has had kItemDelay to grow.
  for (engine::Object* item : itemObjects_) item->SetActive(false);
  frameUpper_->SetLocalScale({0.5f, 0.5f, 1});
  MyTween::Add(*frameUpper_, kFrameSeconds).Scale({1, 1, 1}, MyTween::EaseExpoOut);
  co_await engine::Seconds(kItemDelay);
  frameUnder_->SetActive(true);
  for (size_t i = 0; i < itemObjects_.size(); ++i) {
    engine::Object* item = itemObjects_[i];
    item->SetActive(true);
    // The items start together at the grid's origin and fan out to the places recorded by Build.
    item->SetLocalPosition({0, 0, 0});
    MyTween::Add(*item, kItemSeconds).Move(posOpen_[i], MyTween::EaseExpoOut);
  }
  co_await engine::Until([this] { return !ItemsMoving(); });
  // Taps are let in after the last item has arrived, just before animating_ is cleared and Choose
  // starts to accept them.
  SetItemColliders(true);
  animating_ = false;
}

engine::Task RuleFieldDropdown::CloseAnimation() {
  animating_ = true;
  for (engine::Object* item : itemObjects_) {
    MyTween& tween = MyTween::Add(*item, kItemSeconds).Move({0, 0, 0}, MyTween::EaseExpoIn);
    // Each item hides itself on arrival at the origin, where the items would otherwise lie on top
    // of each other.
    tween.OnFinish += [item] { item->SetActive(false); };
  }
  // Both waits must pass: the fixed delay sets a minimum, and the second covers item moves that
  // take longer.
  co_await engine::Seconds(kCloseFrameDelay);
  co_await engine::Until([this] { return !ItemsMoving(); });
  frameUnder_->SetActive(false);
  MyTween& shrink =
      MyTween::Add(*frameUpper_, kFrameSeconds).Scale({0.5f, 0.5f, 1}, MyTween::EaseExpoIn);
  {
    engine::Until ready([&shrink] { return !shrink.isRunning(); });
    co_await ready;
  }
  // The button drops back and the flag is cleared before the object is switched off, so no step is
  // left for a task on an inactive object. Left set, animating_ would block the next Open.
  SetButtonDepth(false);
  animating_ = false;
  object().SetActive(false);
}

std::string RuleFieldDropdown::GetCaption(int32_t param) const {
  for (const Item& i : items_)
    if (i.param == param) return i.caption;
  // A value no item has gives an empty caption.
  return {};
}

void RuleFieldDropdown::SetCursor(int32_t param) {
  cursor_ = param;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].param != param) continue;
    cursorObject_->SetActive(true);
    // As a child of the item the cursor travels with it during the animations, and its goal is
    // simply the item's origin. If two items share a value, the first one gets the cursor.
    cursorObject_->SetParent(itemObjects_[i], true);
    MyTween::Move(*cursorObject_, {0, 0, 0}, kFrameSeconds);
    return;
  }
  // With no matching item the cursor is hidden instead of staying on the previous choice.
  cursorObject_->SetActive(false);
}

void RuleFieldDropdown::SetButtonDepth(bool forward) {
  // The open button is the list's sibling, built after it: its design depths are taken at
  // the first opening.
  if (!buttonsFound_) {
    // Set even if no button is found, so the search runs once and the raised depths are never
    // taken for the design depths.
    buttonsFound_ = true;
    if (engine::Object* button = object().parent()->FindChild("ButtonOpen"))
      for (engine::ui::Widget* w : button->GetComponentsInChildren<engine::ui::Widget>(true)) {
        buttonWidgets_.push_back(w);
        buttonDepths_.push_back(w->depth());
      }
  }
  // Depths are worked out from the stored ones, so repeated calls do not add up: a widget at 4
  // with frameDepth_ 20 goes to 24, and back to 4 when forward is false.
  for (size_t i = 0; i < buttonWidgets_.size(); ++i)
    buttonWidgets_[i]->SetDepth(buttonDepths_[i] + (forward ? frameDepth_ : 0));
}

bool RuleFieldDropdown::Choose(int32_t param) {
  if (!isOpen() || animating_) return false;
  for (const Item& i : items_) {
    if (i.param != param) continue;
    SetCursor(param);
    // The callback is moved out before it runs, so one opening answers at most once. It runs
    // before Close, while the list is still open.
    auto answer = std::move(onResult_);
    onResult_ = nullptr;
    if (answer) answer(param);
    Close();
    return true;
  }
  return false;
}

RuleFieldDropdown* RuleFieldDropdown::Build(engine::Object& parent, std::vector<Item> items,
                                            int depth) {
  engine::Object* list = uibuild::Child(parent, "DropdownList");
  constexpr float kPitch = 56;
  const float count = static_cast<float>(items.size());
  // Item i is placed at top - 56 * i. Three items have top = -44, so they sit at -44, -100 and
  // -156; the frame is 180 high, and the lower edge line lies at -184.
  const float top = -kPitch * 0.5f - 16;
  const float height = kPitch * count + 12;
  // The frame grows from the list's top edge, where the open button sits.
  engine::Object* upper = uibuild::Child(*list, "FrameUpper", 0, -16);
  engine::ui::Sprite* frame =
      uibuild::SpriteChild(*upper, "Frame", "ui", "list_player_base", 210, static_cast<int>(height),
                           depth, 0, -height / 2 + 10);
  uibuild::SpriteChild(*list, "FrameUnder", "ui", "white", 196, 4, depth + 1, 0,
                       top - kPitch * (count - 1) - kPitch / 2)
      ->SetColor(engine::Color::FromBytes(90, 100, 112));
  auto* dropdown = list->AddComponent<RuleFieldDropdown>();
  dropdown->frameUpper_ = upper;
  dropdown->frameUnder_ = list->FindChild("FrameUnder");
  dropdown->frameDepth_ = frame->depth();
  engine::Object* grid = uibuild::Child(*list, "Grid");
  for (size_t i = 0; i < items.size(); ++i) {
    // Copied for the click handler, which outlives both the loop and the items vector.
    const int32_t param = items[i].param;
    engine::ui::Button* button = uibuild::ButtonChild(
        *grid, "Item" + std::to_string(i), "button_blue", items[i].caption, 196, 52, depth + 1, 0,
        top - kPitch * static_cast<float>(i), [dropdown, param] { dropdown->Choose(param); });
    dropdown->itemObjects_.push_back(&button->object());
    // The built position becomes the open one. itemObjects_, posOpen_ and items_ run in step, so
    // index i must mean the same item in all three.
    dropdown->posOpen_.push_back(button->object().localPosition());
  }
  engine::ui::Sprite* cursor =
      uibuild::SpriteChild(*list, "Cursor", "ui", "white", 200, 56, depth + 3, 0, 0);
  cursor->SetColor({1.0f, 0.85f, 0.25f, 0.35f});
  dropdown->cursorObject_ = &cursor->object();
  // Moved only now because the loop above still reads the captions.
  dropdown->items_ = std::move(items);
  // Leaves the list in its closed state, with colliders off and the object inactive, from which
  // the first Open starts.
  dropdown->SetItemColliders(false);
  list->SetActive(false);
  return dropdown;
}

}  // namespace daifugo
