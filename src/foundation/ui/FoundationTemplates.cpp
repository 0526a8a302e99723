/*
 * Binds each shared template name to the static Build function that makes its tree. Only the
 * builders are recorded here.
 */
#include "foundation/ui/FoundationTemplates.h"

#include <string>

#include "engine/Templates.h"
#include "foundation/ui/AdjustUIRoot.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/DialogInfomation.h"
#include "foundation/ui/DialogWaitTime.h"
#include "foundation/ui/PlayerView.h"
#include "foundation/ui/PlayerViewResult.h"

namespace daifugo {
namespace {

// The name is tested first, so whoever registers it earlier wins. This also makes EnsureRegistered
// repeatable: a second call finds the names taken and changes nothing.
void RegisterOnce(const std::string& name, engine::Templates::Builder builder) {
  if (!engine::Templates::Exists(name)) engine::Templates::Register(name, std::move(builder));
}

}  // namespace

void FoundationTemplates::EnsureRegistered() {
  RegisterOnce(Dialog::kTemplate, &Dialog::Build);
  RegisterOnce(DialogConnecting::kTemplate, &DialogConnecting::Build);
  RegisterOnce(DialogWaitTime::kTemplate, &DialogWaitTime::Build);
  RegisterOnce(DialogInfomation::kTemplate, &DialogInfomation::Build);
  RegisterOnce(AdjustUIRoot::kHeaderAndFooter, &AdjustUIRoot::BuildHeaderAndFooter);
  RegisterOnce(PlayerView::kTemplate, &PlayerView::Build);
  RegisterOnce(PlayerViewResult::kTemplate, &PlayerViewResult::Build);
}

}  // namespace daifugo
