/*
 * Drives the list through two coroutines, OpenTask and CloseTask, with the animating flag as their
 * shared lock: Open and Close return at once while it is set. A press on the title goes through
 * OnButtonTop, a press on an entry through the item's onClick event to OnButtonItem, which stores
 * the choice and closes. The list counts as open while dropDownRoot is active, and that object is
 * hidden last, after the entries have slid back.
 */
#include "foundation/ui/DropDownView.h"

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {
namespace {

engine::Task WaitForTween(engine::Ref<MyTween> tween) {
  {
    // An empty or expired reference counts as finished, so a list without entries, or a tween
    // destroyed early, does not hold the coroutine forever.
    engine::Until ready([tween] { return !tween || !tween->isRunning(); });
    co_await ready;
  }
}

}  // namespace

void DropDownView::Awake() {
  SetCollisions(false);
}

void DropDownView::Start() {
  // The handlers hold a checked reference rather than this, since an item's event could be raised
  // after the view is gone.
  engine::Ref<DropDownView> self(this);
  for (const auto& item : items) {
    if (DropDownItem* i = item.get())
      i->onClick += [self](int param) {
        if (DropDownView* v = self.get()) v->OnButtonItem(param);
      };
  }
}

void DropDownView::OnDisable() {
  if (animating) Fold();
}

// Reaches in one step the state CloseTask arrives at by animation: entries at the origin and
// inactive, frame and list hidden, and the lock released.
void DropDownView::Fold() {
  for (const auto& item : items) {
    if (DropDownItem* i = item.get()) {
      MyTween::Discard(i->object());
      i->object().SetLocalPosition({0, 0, 0});
      i->object().SetActive(false);
      i->SetCollision(false);
    }
  }
  if (engine::Object* f = frameUnder.get()) f->SetActive(false);
  if (engine::Object* r = dropDownRoot.get()) r->SetActive(false);
  animating = false;
}

void DropDownView::SetCollisions(bool on) {
  for (const auto& item : items)
    if (DropDownItem* i = item.get()) i->SetCollision(on);
}

bool DropDownView::isOpen() const {
  engine::Object* r = dropDownRoot.get();
  return r && r->activeSelf();
}

void DropDownView::OnButtonTop() {
  // While the list is folding it still counts as open, so a press then goes to Close, which the
  // lock turns away.
  if (isOpen()) {
    Close();
  } else {
    Open(selected);
  }
}

void DropDownView::Open(int currentParam) {
  if (animating) return;
  if (engine::Object* r = dropDownRoot.get()) r->SetActive(true);
  SetCursor(currentParam);
  OpenTask();
}

void DropDownView::Close() {
  if (animating) return;
  // Touch is cut before the slide starts, so a second entry cannot be chosen while the list folds.
  SetCollisions(false);
  CloseTask();
}

engine::Task DropDownView::OpenTask() {
  animating = true;
  if (engine::Object* f = frameUnder.get()) f->SetActive(true);
  engine::Ref<MyTween> last;
  for (const auto& item : items)
    if (DropDownItem* i = item.get()) last = &i->TweenOpen();
  // All entries slide for the same 0.3 s and start together, so waiting for the last tween covers
  // the others.
  co_await WaitForTween(last);
  SetCollisions(true);
  animating = false;
}

engine::Task DropDownView::CloseTask() {
  animating = true;
  engine::Ref<MyTween> last;
  for (const auto& item : items)
    if (DropDownItem* i = item.get()) last = &i->TweenClose();
  co_await engine::Seconds(0.25);
  co_await WaitForTween(last);
  if (engine::Object* f = frameUnder.get()) f->SetActive(false);
  if (engine::Object* r = dropDownRoot.get()) r->SetActive(false);
  animating = false;
}

void DropDownView::OnButtonItem(int param) {
  SetCursor(param);
  // Stored before UpdateTitle, which looks the title up by selected and not by an argument.
  selected = param;
  UpdateTitle();
  Close();
}

void DropDownView::SetCursor(int param) {
  DropDownItem* item = GetItem(param);
  engine::ui::Sprite* c = cursor.get();
  if (!item || !c) return;
  // As a child of the entry the cursor travels with it during the slides. An unknown number
  // returns above and leaves the cursor where it was.
  c->object().SetParent(&item->object(), true);
  MyTween::Move(c->object(), {0, 0, 0}, 0.1f);
}

void DropDownView::UpdateTitle() {
  DropDownItem* item = GetItem(selected);
  engine::ui::Label* l = label.get();
  if (item && l) l->SetText(item->text);
}

DropDownItem* DropDownView::GetItem(int param) const {
  for (const auto& item : items)
    if (DropDownItem* i = item.get(); i && i->param == param) return i;
  return nullptr;
}

int DropDownView::EnclosingPanelDepth(const engine::Object& root) {
  // The walk starts at the parent, so the panel Build adds to root itself cannot be taken for the
  // enclosing one.
  for (const engine::Object* o = root.parent(); o != nullptr; o = o->parent()) {
    if (const auto* panel = o->GetComponent<engine::ui::Panel>()) return panel->depth;
  }
  return 0;
}

DropDownView& DropDownView::Build(engine::Object& root,
                                  const std::vector<std::pair<int, std::string>>& entries) {
  using namespace uibuild;
  // Over the window it drops down in.
  root.AddComponent<engine::ui::Panel>()->depth = EnclosingPanelDepth(root) + 20;
  auto* view = root.AddComponent<DropDownView>();
  engine::Ref<DropDownView> self(view);
  engine::ui::Button* title =
      ButtonChild(root, "ButtonOpen", "button_blue", "", 360, 72, 10, 0, 0, [self] {
        if (self) self->OnButtonTop();
      });
  view->buttonOpen = title->object().GetComponent<engine::ui::Widget>();
  view->label = title->object().GetComponentInChildren<engine::ui::Label>(true);
  engine::Object* list = Child(root, "DropDownRoot");
  view->dropDownRoot = list;
  const int count = static_cast<int>(entries.size());
  // The height grows by the entries' pitch of 72 and the centre sinks by half of it, which keeps
  // the top edge at -30: one entry gives height 92 at y -76, three give 236 at -148.
  engine::ui::Sprite* frame = SpriteChild(*list, "FrameUnder", "ui", "dialog_window", 380,
                                          72 * count + 20, 1, 0, -40.0f - 36 * count);
  view->frameUnder = &frame->object();
  frame->object().SetActive(false);
  view->cursor = SpriteChild(*list, "Cursor", "table", "turn_cursor", 33, 28, 12, -150, 0);
  for (int i = 0; i < count; ++i) {
    engine::ui::Sprite* body = SpriteChild(*list, "Item" + std::to_string(entries[i].first), "ui",
                                           "list_player_base", 340, 64, 4, 0, -80.0f - 72 * i);
    engine::Object& o = body->object();
    o.AddComponent<engine::ui::BoxCollider>();
    auto* item = o.AddComponent<DropDownItem>();
    item->param = entries[i].first;
    item->text = entries[i].second;
    // Handed over while the entry still stands in its place; Awake then keeps this value instead
    // of reading the position again.
    item->SetOpenPosition(o.localPosition());
    engine::Ref<DropDownItem> itemRef(item);
    o.AddComponent<engine::ui::Button>()->onClick += [itemRef] {
      if (itemRef) itemRef->OnClick();
    };
    engine::ui::Label* text = LabelChild(o, "Label", entries[i].second, 28, 320, 56, 5);
    text->SetColor(kTextDark);
    o.SetActive(false);
    view->items.emplace_back(item);
  }
  list->SetActive(false);
  // The view's list was empty until the loop above filled it, so the new colliders are switched
  // off here.
  view->SetCollisions(false);
  // With selected still 0, the title gets a text only if an entry has number 0. To start on
  // another entry, set selected and call UpdateTitle again.
  view->UpdateTitle();
  return *view;
}

}  // namespace daifugo
