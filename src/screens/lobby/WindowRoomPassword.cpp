/*
 * Moves one window between an input, a found and a confirm panel. A search stores the typed
 * password and its result in the controller, and that result picks the next panel. Both result
 * panels lead to the same rule confirmation, so the stored room, or its absence, is what tells
 * joining from creating. The two message labels start out holding their own formats, which must be
 * saved before the first search overwrites them.
 */
#include "screens/lobby/WindowRoomPassword.h"

#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/UiBuild.h"
#include "screens/lobby/LobbyController.h"
#include "screens/lobby/LobbyTexts.h"
#include "screens/lobby/RoomPassword.h"

namespace daifugo::lobby {

std::string WindowRoomPassword::Fill(const std::string& format, const std::string& password) {
  return TextFormat::Fill(format, {password});
}

void WindowRoomPassword::OnStart() {
  started = true;
  // The format is taken while the label still contains {0}. OnStart can run twice, from a search
  // and from Start; the empty check stops the second run from saving a finished text, such as one
  // already showing "abc", as the format.
  if (engine::ui::Label* l = passwordFound.get(); l && passwordFoundFormat.empty()) {
    passwordFoundFormat = l->text();
  }
  if (engine::ui::Label* l = passwordConfirm.get(); l && passwordConfirmFormat.empty()) {
    passwordConfirmFormat = l->text();
  }
}

void WindowRoomPassword::Open() {
  object().SetActive(true);
  // Reopening starts at the input panel again, even if the window was closed on one of the result
  // panels.
  ShowPanel(inputRoot.get());
}

void WindowRoomPassword::ShowPanel(engine::Object* panel) {
  for (engine::Object* p : {inputRoot.get(), foundRoot.get(), confirmRoot.get()}) {
    // One panel at most stays active; when the requested one is null, the others are hidden all
    // the same.
    if (p != nullptr) p->SetActive(p == panel);
  }
}

// Writes the field's text to value even when it returns false, so callers must use value just
// after a true result.
bool WindowRoomPassword::TypedPassword(std::string& value) {
  const engine::ui::InputField* field = passwordInput.get();
  value = field != nullptr ? field->value() : std::string();
  // The field's prompt text counts as nothing typed. A missing field yields an empty string and is
  // refused the same way.
  if (!value.empty() && (field == nullptr || value != field->defaultText)) return true;
  if (Dialog* d = dialog()) {
    d->onButtonOk.Clear();
    d->Open(std::string(LobbyTexts::kEmptyPassword), false);
  }
  return false;
}

void WindowRoomPassword::OnButtonSearch() {
  LobbyController* c = ctl();
  std::string value;
  if (c == nullptr || !TypedPassword(value)) return;
  // A search may come before Start has run; without the saved formats both messages would be
  // filled from empty strings.
  if (!started) OnStart();
  c->inputedPassword = value;
  // Overwritten by each search, so a failed one also clears the room found by an earlier search.
  c->selectedRoomInfo = c->SearchRoomByPassword(value);
  if (c->selectedRoomInfo) {
    if (engine::ui::Label* l = passwordFound.get()) l->SetText(Fill(passwordFoundFormat, value));
    ShowPanel(foundRoot.get());
  } else {
    if (engine::ui::Label* l = passwordConfirm.get()) {
      l->SetText(Fill(passwordConfirmFormat, value));
    }
    ShowPanel(confirmRoot.get());
  }
}

void WindowRoomPassword::OnButtonNext() {
  LobbyController* c = ctl();
  if (c == nullptr) return;
  c->CloseInputPassword();
  c->OpenConfirmRule();
}

// Reached from the confirm panel, which is shown after a failed search; selectedRoomInfo is
// therefore empty when the rule confirmation opens.
void WindowRoomPassword::OnButtonYes() {
  OnButtonNext();
}

void WindowRoomPassword::OnButtonNo() {
  ShowPanel(inputRoot.get());
}

// Uses the text in the field now, not the last searched password, and leaves inputedPassword and
// the shown panel as they are.
void WindowRoomPassword::OnButtonInvite() {
  LobbyController* c = ctl();
  std::string value;
  if (c == nullptr || !TypedPassword(value)) return;
  c->InvitePassword(value);
}

void WindowRoomPassword::OnButtonBack() {
  if (LobbyController* c = ctl()) c->GoToTitle();
}

namespace {

// The label is created with the raw format, {0} included, because OnStart reads the format back
// from the label's text.
engine::ui::Label* PanelText(engine::Object& panel, const std::string& format) {
  engine::ui::Label* label = uibuild::LabelChild(panel, "Label", format, 28, 560, 120, 3, 0, 120);
  return label;
}

}  // namespace

WindowRoomPassword& WindowRoomPassword::Build(engine::Object& root) {
  using namespace uibuild;
  auto* window = root.AddComponent<WindowRoomPassword>();

  engine::Object* input = Child(root, "Input");
  SpriteChild(*input, "InputBase", "ui", "list_player_base", 480, 90, 3, 0, 150);
  engine::ui::Label* shown = LabelChild(*input, "PasswordInput", "", 32, 440, 60, 4, 0, 150);
  shown->SetColor(kTextDark);
  // The whole base takes the tap that gives the input its focus.
  shown->object().AddComponent<engine::ui::BoxCollider>()->size = {480, 90};
  auto* field = shown->object().AddComponent<engine::ui::InputField>();
  field->label = shown;
  // TypedPassword compares with this field's defaultText, so the prompt can be reworded here
  // without touching that check.
  field->defaultText = "合言葉を入力";
  field->characterLimit = 16;
  shown->object().AddComponent<RoomPassword>()->input = field;
  window->passwordInput = field;
  ButtonChild(*input, "ButtonSearch", "button_orange", "検索", 260, 90, 3, 0, 20,
              [window] { window->OnButtonSearch(); });
  ButtonChild(*input, "ButtonInvite", "button_green", "合言葉で誘う", 300, 80, 3, 0, -100,
              [window] { window->OnButtonInvite(); });
  window->inputRoot = input;

  engine::Object* found = Child(root, "Found");
  window->passwordFound = PanelText(*found, "合言葉「{0}」の部屋が\r\n見つかりました。");
  ButtonChild(*found, "ButtonNext", "button_orange", "次へ", 260, 90, 3, 0, -20,
              [window] { window->OnButtonNext(); });
  // Hidden here, as is the confirm panel below, so that the input panel alone shows even before
  // Open is called.
  found->SetActive(false);
  window->foundRoot = found;

  engine::Object* confirm = Child(root, "Confirm");
  window->passwordConfirm =
      PanelText(*confirm, "合言葉「{0}」の部屋は\r\nありません。\r\n部屋を作成しますか？");
  ButtonChild(*confirm, "ButtonYes", "button_orange", "はい", 220, 90, 3, -130, -20,
              [window] { window->OnButtonYes(); });
  ButtonChild(*confirm, "ButtonNo", "button_gray", "いいえ", 220, 90, 3, 130, -20,
              [window] { window->OnButtonNo(); });
  confirm->SetActive(false);
  window->confirmRoot = confirm;

  ButtonChild(root, "ButtonBack", "button_gray", "戻る", 220, 80, 3, 0, -440,
              [window] { window->OnButtonBack(); })
      ->object()
      .AddComponent<BackkeyBinding>();
  return *window;
}

}  // namespace daifugo::lobby
