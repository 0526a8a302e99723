/*
 * Builds and runs a row that changes no setting: both of its buttons only open an explanation.
 * Build creates the row, its two buttons and their click handlers in one go, and Start later gives
 * both buttons the disabled look.
 */
#include "screens/config/ConfigFieldVoiceChatDisable.h"

#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"
#include "screens/OptionCaptions.h"
#include "screens/config/ButtonConfig.h"
#include "screens/config/ConfigRowBuild.h"
#include "screens/rules/WindowRuleHelp.h"

namespace daifugo {

void ConfigFieldVoiceChatDisable::Start() {
  // The false value affects the look only; the click handlers added in Build stay connected, so
  // both buttons still answer taps.
  if (title != nullptr) title->SetValue(false);
  if (buttonOpen != nullptr) buttonOpen->SetValue(false);
}

void ConfigFieldVoiceChatDisable::OnButtonTitle() {
  WindowRuleHelp::Show("voiceChat");
}

void ConfigFieldVoiceChatDisable::OnButtonOpen() {
  // A scene without a template cache has no message box, so the click does nothing.
  if (TemplateCache* cache = TemplateCache::OfScene())
    cache->Get<Dialog>()->Open(std::string(kMessage), false);
}

ConfigFieldVoiceChatDisable* ConfigFieldVoiceChatDisable::Build(engine::Object& parent, float y,
                                                                int depth) {
  engine::Object* row = uibuild::Child(parent, "Row_voiceChatDisable", 0, y);
  auto* field = row->AddComponent<ConfigFieldVoiceChatDisable>();
  field->title =
      ConfigRowBuild::Button(*row, "Title", OptionCaptions::Of("voiceChat"), 240, -170, depth);
  field->buttonOpen = ConfigRowBuild::Button(*row, "ButtonOpen", "利用できません", 230, 130, depth);
  // The Button component sits on the same object as the ButtonConfig, which is why it can be
  // fetched through the title's own object.
  field->title->object().GetComponent<engine::ui::Button>()->onClick +=
      [field] { field->OnButtonTitle(); };
  field->buttonOpen->object().GetComponent<engine::ui::Button>()->onClick +=
      [field] { field->OnButtonOpen(); };
  return field;
}

}  // namespace daifugo
