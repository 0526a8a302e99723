#include "table/DialogKakumeiSentaku.h"

#include <utility>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "foundation/ui/DialogInfomation.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {
namespace {

void Show(const engine::Ref<engine::Object>& button, bool shown) {
  if (engine::Object* b = button.get()) b->SetActive(shown);
}

}  // namespace

void DialogKakumeiSentaku::Open(std::function<void(bool)> onClose) {
  onCloseKakumeiSentaku = std::move(onClose);
  Show(buttonYes, true);
  Show(buttonNo, true);
  if (DialogInfomation* balloon = dialogInfomation.get()) {
    if (engine::ui::Label* label = balloon->message.get()) label->SetText(kQuestion);
    balloon->Open();
  }
}

void DialogKakumeiSentaku::Close(bool result) {
  std::function<void(bool)> call = std::move(onCloseKakumeiSentaku);
  onCloseKakumeiSentaku = nullptr;
  if (call) call(result);
  Show(buttonYes, false);
  Show(buttonNo, false);
  if (DialogInfomation* balloon = dialogInfomation.get()) balloon->Close();
}

DialogKakumeiSentaku* DialogKakumeiSentaku::Build(engine::Object& root, DialogInfomation* balloon) {
  auto* dialog = root.AddComponent<DialogKakumeiSentaku>();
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
