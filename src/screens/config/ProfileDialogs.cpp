/*
 * Looks up the current scene's shared dialogs afresh on each call. Without a template cache the
 * result is null, so callers must check it. Finding a ConfigController is what marks the options
 * screen.
 */
#include "screens/config/ProfileDialogs.h"

#include "foundation/Utility.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/TemplateCache.h"
#include "screens/config/ConfigController.h"

namespace daifugo {

Dialog* ProfileDialogs::dialog() {
  TemplateCache* cache = TemplateCache::OfScene();
  return cache != nullptr ? cache->Get<Dialog>() : nullptr;
}

DialogConnecting* ProfileDialogs::connecting() {
  TemplateCache* cache = TemplateCache::OfScene();
  return cache != nullptr ? cache->Get<DialogConnecting>() : nullptr;
}

bool ProfileDialogs::onOptionsScreen() {
  return Utility::FindWithTag<ConfigController>() != nullptr;
}

}  // namespace daifugo
