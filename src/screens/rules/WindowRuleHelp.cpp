/*
 * Creates the help window hidden, fills it and destroys it on closing. Show is the whole path:
 * Create builds the object under the UI root, then Open looks up the text, activates the object
 * and sets both labels.
 */
#include "screens/rules/WindowRuleHelp.h"

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "foundation/HelpTexts.h"
#include "foundation/ui/UiBuild.h"
#include "screens/OptionCaptions.h"

namespace daifugo {

void WindowRuleHelp::Open(const std::string& paramName, const std::string& title) {
  // Looked up before anything changes, so a missing key throws while the window is still hidden
  // and its labels untouched.
  const std::string& message = HelpTexts::BuiltIn().GetText(paramName);
  object().SetActive(true);
  if (titleLabel != nullptr) titleLabel->SetText(title);
  if (text != nullptr) text->SetText(message);
}

void WindowRuleHelp::Close() {
  engine::Object::Destroy(&object());
}

std::string WindowRuleHelp::titleText() const {
  return titleLabel != nullptr ? titleLabel->text() : std::string();
}

std::string WindowRuleHelp::mesasge() const {
  return text != nullptr ? text->text() : std::string();
}

WindowRuleHelp* WindowRuleHelp::Create() {
  engine::Object* uiRoot = engine::Object::FindWithTag("UIRoot");
  // Without a UI root nothing is built, and Show passes the null on to its caller.
  if (uiRoot == nullptr) return nullptr;
  engine::Object* root = uibuild::Child(*uiRoot, "WindowRuleHelp");
  // Over every window that opens it.
  root->AddComponent<engine::ui::Panel>()->depth = kPanelDepth;
  uibuild::SpriteChild(*root, "Shade", "ui", "white", 2000, 3000, kDepth)
      ->SetColor({0, 0, 0, 0.5f});
  // As large as the shade, so it spans the area around the frame too.
  root->AddComponent<engine::ui::BoxCollider>()->size = {2000, 3000};
  uibuild::SpriteChild(*root, "Frame", "ui", "list_player_base", 560, 420, kDepth + 1);
  auto* window = root->AddComponent<WindowRuleHelp>();
  window->titleLabel = uibuild::LabelChild(*root, "Title", "", 30, 500, 50, kDepth + 2, 0, 160);
  window->titleLabel->SetColor(uibuild::kTextDark);
  window->text = uibuild::LabelChild(*root, "Text", "", 22, 500, 220, kDepth + 2, 0, 10);
  window->text->SetColor(uibuild::kTextDark);
  uibuild::ButtonChild(*root, "ButtonClose", "button_blue", "閉じる", 200, 70, kDepth + 2, 0, -150,
                       [window] { window->Close(); });
  // Stays hidden until Open, with both labels still empty.
  root->SetActive(false);
  return window;
}

WindowRuleHelp* WindowRuleHelp::Show(const std::string& paramName) {
  WindowRuleHelp* window = Create();
  if (window == nullptr) return nullptr;
  try {
    window->Open(paramName, OptionCaptions::Of(paramName));
  } catch (...) {
    // A failed lookup would otherwise leave the hidden window in the scene; it is destroyed and
    // the error goes on to the caller.
    engine::Object::Destroy(&window->object());
    throw;
  }
  return window;
}

}  // namespace daifugo
