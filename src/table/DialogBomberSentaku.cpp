/*
 * Lets the player choose up to a given number of card numbers and then discard them or pass. Open
 * resets the window and stores the callback, clicks from the number buttons come in through
 * OnClickButton, and UpdateButtons matches the lower buttons to the selection. Discarding stores
 * the chosen cards before Close runs the callback. Build assembles the window and leaves it
 * inactive until Open.
 */
#include "table/DialogBomberSentaku.h"

#include <string>
#include <utility>

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiMessage.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/UiBuild.h"
#include "rules/DfCard.h"
#include "table/ButtonBomberSelect.h"
#include "table/ButtonInGame.h"
#include "table/CallOnce.h"
#include "table/ShowObject.h"

namespace daifugo {
namespace {

std::string Prompt(int num) {
  return TextFormat::Fill(DialogBomberSentaku::kPrompt, {std::to_string(num)});
}

}  // namespace

void DialogBomberSentaku::Start() {
  widgetsInButtonHide.clear();
  if (engine::Object* hide = buttonHide.get()) {
    // The hide button's own widgets are gathered for SetVisible, which changes their alpha.
    for (engine::ui::Widget* w : hide->GetComponents<engine::ui::Widget>()) {
      widgetsInButtonHide.emplace_back(w);
    }
  }
}

void DialogBomberSentaku::Open(int num, std::function<void()> finish) {
  bomberNum = num;
  onFinish = std::move(finish);
  object().SetActive(true);
  // Restores the window and the hide button's alpha in case they were left hidden.
  SetVisible(true);
  CancelSelect();
  if (ButtonInGame* discard = buttonSuteru.get()) discard->SetActive(true);
  // Must follow SetActive(true), which also enables the discard button; with nothing selected yet,
  // this disables it again.
  UpdateButtons();
  if (engine::ui::Label* prompt = label.get()) prompt->SetText(Prompt(num));
}

void DialogBomberSentaku::OnClickButton(ButtonBomberSelect& button) {
  if (!isOpen()) return;
  // The limit applies to a button about to be selected, so deselecting gets through even when it
  // is reached. With a limit of 2 and two selected, 2 + 1 > 2 stops a third.
  if (!button.selected() && GetSelectedNum() + 1 > bomberNum) {
    // A single choice moves to the clicked number; a larger limit refuses one more.
    if (bomberNum != 1) return;
    CancelSelect();
  }
  // After the single-choice reset the clicked button is still unselected, so the toggle selects
  // it.
  button.selected(!button.selected());
  UpdateButtons();
}

void DialogBomberSentaku::OnButtonSuteru() {
  if (!isOpen()) return;
  // The result has to be ready before Close, because Close runs the callback.
  SetResult();
  Close();
}

void DialogBomberSentaku::OnButtonPass() {
  if (isOpen()) Close();
}

void DialogBomberSentaku::OnButtonCancel() {
  if (!isOpen()) return;
  // Clears the choice but leaves the window open, which brings the pass button back.
  CancelSelect();
  UpdateButtons();
}

void DialogBomberSentaku::SetVisible(bool visible) {
  ShowObject(windowRoot, visible);
  for (const engine::Ref<engine::ui::Widget>& w : widgetsInButtonHide) {
    // Alpha is used instead of deactivating, so the button object stays active and can still
    // report the release of the finger that pressed it.
    if (engine::ui::Widget* widget = w.get()) widget->SetAlpha(visible ? 1.0f : 0.0f);
  }
}

void DialogBomberSentaku::SetResult() {
  result_.clear();
  for (const engine::Ref<ButtonBomberSelect>& b : buttonBombers) {
    if (ButtonBomberSelect* button = b.get(); button && button->selected()) {
      // Each entry stands for a number, not for a card held: the button supplies the spade of its
      // number, or a joker. The entries follow the order of the buttons, not of the clicks.
      result_.push_back(button->GetCard());
    }
  }
}

void DialogBomberSentaku::CancelSelect() {
  for (const engine::Ref<ButtonBomberSelect>& b : buttonBombers) {
    if (ButtonBomberSelect* button = b.get()) button->selected(false);
  }
}

int DialogBomberSentaku::GetSelectedNum() const {
  int n = 0;
  for (const engine::Ref<ButtonBomberSelect>& b : buttonBombers) {
    if (ButtonBomberSelect* button = b.get(); button && button->selected()) ++n;
  }
  return n;
}

void DialogBomberSentaku::UpdateButtons() {
  const int s = GetSelectedNum();
  // Discarding needs at least one number; passing is offered only with none.
  if (ButtonInGame* discard = buttonSuteru.get()) discard->SetEnabled(s > 0 && s <= bomberNum);
  // Pass and cancel sit at the same spot, so exactly one of them is shown: pass at 0 selected,
  // cancel from 1 on.
  ShowObject(buttonPass, s == 0);
  ShowObject(buttonCancel, s > 0);
}

void DialogBomberSentaku::Close() {
  object().SetActive(false);
  if (ButtonInGame* discard = buttonSuteru.get()) {
    // SetActive(false) leaves the enabled state alone, so the button is returned to enabled and
    // its normal colour here.
    discard->SetEnabled(true);
    discard->SetActive(false);
  }
  ShowObject(buttonPass, false);
  ShowObject(buttonCancel, false);
  // Runs after the window is fully closed, so a callback that opens it again is not undone by the
  // lines above.
  CallOnce(onFinish);
}

DialogBomberSentaku* DialogBomberSentaku::Build(engine::Object& root) {
  using namespace uibuild;
  root.AddComponent<engine::ui::Panel>()->depth = 60;
  auto* dialog = root.AddComponent<DialogBomberSentaku>();
  engine::Ref<DialogBomberSentaku> self(dialog);
  // Wraps a member function as a click handler that does nothing once the dialog is gone.
  auto call = [self](void (DialogBomberSentaku::*handler)()) {
    return [self, handler] {
      if (auto* d = self.get()) (d->*handler)();
    };
  };

  engine::Object* window = Child(root, "Window");
  dialog->windowRoot = window;
  SpriteChild(*window, "Frame", "ui", "dialog_window", 600, 560, 1);
  engine::ui::Label* prompt = LabelChild(*window, "Label", "", 28, 540, 80, 2, 0, 220);
  prompt->SetColor(kTextDark);
  dialog->label = prompt;

  // Numbers and captions are matched by index, and the loop below runs to 14, so a change to one
  // list must be made in the other and in the loop. The order also sets the order of the result.
  static constexpr DfCard::Number kNumbers[] = {
      DfCard::Number::_03, DfCard::Number::_04, DfCard::Number::_05, DfCard::Number::_06,
      DfCard::Number::_07, DfCard::Number::_08, DfCard::Number::_09, DfCard::Number::_10,
      DfCard::Number::_11, DfCard::Number::_12, DfCard::Number::_13, DfCard::Number::_01,
      DfCard::Number::_02, DfCard::Number::JK};
  static constexpr const char* kCaptions[] = {"3",  "4", "5", "6", "7", "8", "9",
                                              "10", "J", "Q", "K", "A", "2", "JK"};
  engine::Object* grid = Child(*window, "Numbers", 0, 40);
  for (int i = 0; i < 14; ++i) {
    // Five columns around the centre, at x from -208 to 208, and rows at y = 100, 24 and -52.
    // Index 7, the "10", has column 7 % 5 - 2 = 0 and row 1, so it sits at (0, 24).
    const float x = static_cast<float>(i % 5 - 2) * 104;
    const float y = 100 - static_cast<float>(i / 5) * 76;
    // No click handler is passed yet, because it needs the ButtonBomberSelect added below.
    auto* body = ButtonChild(*grid, std::string("Number") + kCaptions[i], "rule_button_noSelect",
                             kCaptions[i], 92, 64, 3, x, y, nullptr);
    engine::Object& o = body->object();
    auto* number = o.AddComponent<ButtonBomberSelect>();
    number->number = kNumbers[i];
    number->dialog = dialog;
    number->backSprite = o.GetComponent<engine::ui::Sprite>();
    // Relies on ButtonChild having made a child named "Label"; the lookup is not checked for null.
    number->textWidget = o.FindChild("Label")->GetComponent<engine::ui::Label>();
    engine::Ref<ButtonBomberSelect> kept(number);
    body->onClick += [kept] {
      if (auto* b = kept.get()) b->OnClick();
    };
    dialog->buttonBombers.emplace_back(number);
  }

  auto* discard = ButtonChild(*window, "ButtonSuteru", "button_red", "捨てる", 200, 80, 3, 150,
                              -200, call(&DialogBomberSentaku::OnButtonSuteru));
  // The table button tints its label, the child "Text".
  discard->object().FindChild("Label")->SetName("Text");
  // Added after the renaming, since ButtonInGame::Awake looks the child up by its name.
  dialog->buttonSuteru = discard->object().AddComponent<ButtonInGame>();
  auto* pass = ButtonChild(*window, "ButtonPass", "button_blue", "パス", 200, 80, 3, -150, -200,
                           call(&DialogBomberSentaku::OnButtonPass));
  dialog->buttonPass = &pass->object();
  auto* cancel = ButtonChild(*window, "ButtonCancel", "button_gray", "取消", 200, 80, 3, -150, -200,
                             call(&DialogBomberSentaku::OnButtonCancel));
  dialog->buttonCancel = &cancel->object();

  // Held down, the hide button shows the table under the window.
  engine::ui::Sprite* hide =
      SpriteChild(root, "ButtonHide", "ui", "button_gray", 120, 64, 4, 220, 330);
  // The button hangs under the root rather than the window, so hiding the window does not
  // deactivate it.
  engine::Object& hideObject = hide->object();
  // This is a plain sprite, not a button: the collider gives it a hit area, and the press handler
  // receives both press and release.
  hideObject.AddComponent<engine::ui::BoxCollider>();
  LabelChild(hideObject, "Label", "隠す", 26, 100, 52, 5, 0, 2);
  hideObject.AddComponent<engine::ui::UiHandlers>()->On(engine::ui::kOnPress,
                                                        [self](const engine::ui::UiMessage& m) {
                                                          auto* d = self.get();
                                                          if (!d) return;
                                                          if (m.pressed) {
                                                            d->OnPressButtonHide();
                                                          } else {
                                                            d->OnReleaseButtonHide();
                                                          }
                                                        });
  dialog->buttonHide = &hideObject;
  root.SetActive(false);
  return dialog;
}

}  // namespace daifugo
