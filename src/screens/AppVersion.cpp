/*
 * Fills the two labels when the component starts; each reference is tested on its own, so a screen
 * with only one of the labels still gets that one.
 */
#include "screens/AppVersion.h"

#include "engine/ui/Label.h"
#include "foundation/platform/UtilityPlugin.h"
#include "server/URLDefinition.h"

namespace daifugo {

void AppVersion::Start() {
  if (engine::ui::Label* label = versionLabel.get()) label->SetText(UtilityPlugin::GetAppVersion());
  if (engine::ui::Label* label = debugLabel.get()) label->SetText(DebugText());
}

std::string AppVersion::DebugText() {
  return "Ver(" + UtilityPlugin::GetAppVersion() + ") (QRT20)\n" +
         URLDefinition::APP_SETVER_DOMAIN();
}

}  // namespace daifugo
