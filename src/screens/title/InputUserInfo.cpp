/*
 * Collects the player's icon and name and uploads both. Open activates the entry and hands back
 * the task from Run, which waits on the flag that the OK button sets. Run then uploads the icon
 * and the name one after the other, saves the settings and hides the entry again. Build wires up
 * the inputs and the button that Run relies on.
 */
#include "screens/title/InputUserInfo.h"

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureWidget.h"
#include "foundation/Utility.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/UiBuild.h"
#include "screens/config/UserIconInput.h"
#include "screens/config/UserNameInput.h"
#include "screens/title/TitleController.h"

namespace daifugo {

void InputUserInfo::Awake() {
  ctl = Utility::FindWithTag<TitleController>();
}

engine::Task InputUserInfo::Open() {
  // The task starts once the entry is active, so it belongs to the shown entry.
  object().SetActive(true);
  return Run();
}

engine::Task InputUserInfo::Run() {
  // Clears a press left from an earlier opening; otherwise the wait below would end at once.
  pressButtonOk = false;
  co_await engine::Until([this] { return pressButtonOk; });
  // Without a title controller the uploads still run, just with no overlay.
  DialogConnecting* overlay = ctl ? ctl->connecting() : nullptr;
  if (overlay) overlay->Open();
  // Each upload is awaited before the next step, so the overlay covers both and closes only when
  // neither is running.
  if (userIconInput) {
    engine::Task icon = userIconInput->ConnectUpdateIcon();
    co_await icon;
  }
  if (userNameInput) {
    engine::Task name = userNameInput->ConnectUpdateName();
    co_await name;
  }
  if (overlay) {
    engine::Task closed = overlay->CloseTask();
    co_await closed;
  }
  // Saved once both uploads have ended, and before the task ends and its caller moves on.
  Config::Save();
  Close();
}

InputUserInfo* InputUserInfo::Build(engine::Object& parent) {
  using namespace uibuild;
  engine::Object* root = Child(parent, "InputUserInfo");
  auto* entry = root->AddComponent<InputUserInfo>();
  SpriteChild(*root, "Window", "ui", "dialog_window", 560, 560, 2);
  LabelChild(*root, "Title", "プロフィール", 34, 500, 56, 3, 0, 220)->SetColor(kTextDark);
  LabelChild(*root, "Guide", "アイコンと名前を決めてください", 24, 500, 40, 3, 0, 170)
      ->SetColor(kTextDark);

  SpriteChild(*root, "IconFrame", "ui", "white", 136, 136, 3, 0, 60)
      ->SetColor(engine::Color::FromBytes(90, 100, 112));
  engine::Object* iconObject = Child(*root, "UserIcon", 0, 60);
  auto* icon = iconObject->AddComponent<engine::ui::TextureWidget>();
  icon->SetSize(128, 128);
  icon->SetDepth(4);
  // The collider matches the 128 by 128 picture, so the whole icon takes the tap.
  iconObject->AddComponent<engine::ui::BoxCollider>()->size = {128, 128};
  auto* iconInput = iconObject->AddComponent<UserIconInput>();
  iconInput->icon = icon;
  iconObject->AddComponent<engine::ui::Button>()->onClick += [iconInput] { iconInput->OnClick(); };
  LabelChild(*root, "IconHint", "タップして画像を選ぶ", 20, 300, 30, 3, 0, -22)
      ->SetColor(kTextDark);
  entry->userIconInput = iconInput;

  SpriteChild(*root, "NameBase", "ui", "white", 420, 64, 3, 0, -85)
      ->SetColor(engine::Color::FromBytes(250, 248, 240));
  engine::ui::Label* shown = LabelChild(*root, "NameInput", "", 30, 400, 56, 4, 0, -85);
  shown->SetColor(kTextDark);
  // The label itself is 400 by 56; the collider takes the size of the 420 by 64 base so that a tap
  // near its edge also counts.
  shown->object().AddComponent<engine::ui::BoxCollider>()->size = {420, 64};
  auto* input = shown->object().AddComponent<engine::ui::InputField>();
  input->label = shown;
  input->characterLimit = 12;
  auto* nameInput = shown->object().AddComponent<UserNameInput>();
  nameInput->uiInput = input;
  entry->userNameInput = nameInput;

  ButtonChild(*root, "ButtonOk", "button_green", "OK", 240, 84, 4, 0, -200,
              [entry] { entry->OnButtonOk(); });
  root->SetActive(false);
  return entry;
}

}  // namespace daifugo
