/*
 * Shows two answer buttons together with a balloon held by reference, and hides all of it once an
 * answer is given. A click goes through OnButtonYes or OnButtonNo into Close, which reports the
 * answer to the callback that Open stored.
 */
#include "table/DialogKakumeiSentaku.h"

#include <utility>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "foundation/ui/DialogInfomation.h"
#include "foundation/ui/UiBuild.h"
#include "table/CallOnce.h"
#include "table/ShowObject.h"

namespace daifugo {
void DialogKakumeiSentaku::Open(std::function<void(bool)> onClose) {
  onCloseKakumeiSentaku = std::move(onClose);
  ShowObject(buttonYes, true);
  ShowObject(buttonNo, true);
  // Without a balloon the question has no text, but the buttons still take the answer.
  if (DialogInfomation* balloon = dialogInfomation.get()) {
    if (engine::ui::Label* label = balloon->message.get()) label->SetText(kQuestion);
    balloon->Open();
  }
}

// The answer is reported before anything is hidden, so the callback runs while the buttons and the
// balloon are still up.
void DialogKakumeiSentaku::Close(bool result) {
  CallOnce(onCloseKakumeiSentaku, result);
  ShowObject(buttonYes, false);
  ShowObject(buttonNo, false);
  if (DialogInfomation* balloon = dialogInfomation.get()) balloon->Close();
}

DialogKakumeiSentaku* DialogKakumeiSentaku::Build(engine::Object& root, DialogInfomation* balloon) {
  auto* dialog = root.AddComponent<DialogKakumeiSentaku>();
  // The click handlers hold this reference instead of the raw pointer, so a click that arrives
  // after the component is gone does nothing.
  engine::Ref<DialogKakumeiSentaku> self(dialog);
  dialog->dialogInfomation = balloon;
  auto* yes = uibuild::ButtonChild(root, "ButtonYes", "button_red", "はい", 180, 80, 60, -100, -190,
                                   [self] {
                                     if (auto* d = self.get()) d->OnButtonYes();
                                   });
  auto* no = uibuild::ButtonChild(root, "ButtonNo", "button_blue", "いいえ", 180, 80, 60, 100, -190,
                                  [self] {
                                    if (auto* d = self.get()) d->OnButtonNo();
                                  });
  dialog->buttonYes = &yes->object();
  dialog->buttonNo = &no->object();
  yes->object().SetActive(false);
  no->object().SetActive(false);
  return dialog;
}

}  // namespace daifugo
