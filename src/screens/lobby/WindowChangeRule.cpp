/*
 * Opens the user's current rule in a window over the lobby and tells the opener when it has
 * closed. The shared rule set is the source of the rule, both on opening and after a reset. A
 * reset goes through two dialogs: a question whose Yes does the reset, then a notice that it is
 * done.
 */
#include "screens/lobby/WindowChangeRule.h"

#include "engine/ui/Sprite.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogAnime.h"
#include "foundation/ui/UiBuild.h"
#include "rules/RuleSet.h"
#include "screens/rules/RuleController.h"
#include "screens/rules/RuleSetStore.h"
#include "screens/rules/RuleView.h"

namespace daifugo::lobby {

void WindowChangeRule::Open(std::function<void()> finish) {
  onFinish = std::move(finish);
  object().SetActive(true);
  if (RuleView* view = ruleView.get()) view->SetRule(RuleSetStore::Shared().currentRule());
  if (DialogAnime* a = anime.get()) a->Open(false);
}

void WindowChangeRule::OnButtonClose() {
  // The closing animation ends later, when the window may already be gone, so the callback holds a
  // Ref and checks it instead of using this.
  engine::Ref<WindowChangeRule> self(this);
  auto finished = [self] {
    WindowChangeRule* w = self.get();
    if (w == nullptr) return;
    w->object().SetActive(false);
    // Taken out and cleared before the call, so it runs once, and a callback that opens the window
    // again can set a new one without losing it.
    std::function<void()> finish = std::move(w->onFinish);
    w->onFinish = nullptr;
    if (finish) finish();
  };
  // Without an animation, or when the window is not visible in the hierarchy, the finish runs at
  // once, so the opener still gets its call.
  if (DialogAnime* a = anime.get(); a != nullptr && object().activeInHierarchy()) {
    a->Close(finished, false);
  } else {
    finished();
  }
}

void WindowChangeRule::OnButtonReset() {
  Dialog* d = dialog();
  if (d == nullptr) return;
  // Handlers left from an earlier use of the dialog would otherwise run together with this one.
  d->onButtonYes.Clear();
  d->onButtonNo.Clear();
  d->onButtonOk.Clear();
  engine::Ref<WindowChangeRule> self(this);
  d->onButtonYes += [self] {
    if (WindowChangeRule* w = self.get()) w->ResetRule();
  };
  d->Open(RuleController::ResetQuestion(RuleSetStore::Shared().currentSetName()), true);
}

void WindowChangeRule::ResetRule() {
  RuleSet& set = RuleSetStore::Shared();
  // cursorPos is the current set's position, so only that set is reset. The view is then given the
  // rule again to show the new values.
  set.ResetRule(set.cursorPos);
  if (RuleView* view = ruleView.get()) view->SetRule(set.currentRule());
  if (Dialog* d = dialog()) {
    d->onButtonYes.Clear();
    d->onButtonOk.Clear();
    d->Open(RuleController::ResetNotice(set.currentSetName()), false);
  }
}

WindowChangeRule& WindowChangeRule::Build(engine::Object& root) {
  using namespace uibuild;
  auto* window = root.AddComponent<WindowChangeRule>();
  engine::ui::Sprite* bg = SpriteChild(root, "Bg", "ui", "black", 640, 1136, 30);
  bg->SetColor({0, 0, 0, 0.6f});
  engine::Object* frame = Child(root, "Window");
  SpriteChild(*frame, "Frame", "ui", "dialog_window", 620, 760, 31, 0, 0);
  LabelChild(*frame, "Title", "自分のルール", 32, 400, 50, 32, 0, 330)->SetColor(kTextDark);
  RuleView* view = RuleView::Build(*frame, "RuleView", 33);
  view->object().SetLocalPosition({0, 20, 0});
  view->onReset = [window] { window->OnButtonReset(); };
  window->ruleView = view;
  ButtonChild(*frame, "ButtonClose", "button_gray", "閉じる", 220, 76, 33, 0, -320,
              [window] { window->OnButtonClose(); });
  auto* anime = root.AddComponent<DialogAnime>();
  anime->bg = bg;
  anime->window = frame;
  // Same value as the alpha of bg above; change the two together.
  anime->bgAlpha = 0.6f;
  window->anime = anime;
  return *window;
}

}  // namespace daifugo::lobby
