#include "screens/title/DialogMessages.h"

#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/DialogAnime.h"
#include "foundation/ui/UiBuild.h"
#include "screens/title/TextWindow.h"

namespace daifugo {

engine::Task DialogMessages::Open(const AppServerData::Message& message) {
  object().SetActive(true);
  if (titleLabel) titleLabel->SetText(message.title);
  if (textLabel) textLabel->SetText(message.text);
  if (scrollView) scrollView->ResetPosition();
  inOpend = true;
  if (DialogAnime* anime = object().GetComponent<DialogAnime>()) anime->Open(false);
  // The task starts once the object is active, so it belongs to the shown dialog.
  return WaitClosed();
}

engine::Task DialogMessages::WaitClosed() {
  co_await engine::Until([this] { return !inOpend; });
}

void DialogMessages::Close() {
  if (!inOpend) return;
  engine::Ref<DialogMessages> self(this);
  DialogAnime* anime = object().GetComponent<DialogAnime>();
  if (anime && object().activeSelf()) {
    anime->Close(
        [self] {
          if (self) self->inOpend = false;
        },
        false);
  } else {
    inOpend = false;
  }
  if (closeAction) closeAction();
}

void DialogMessages::RegisterTemplate() {
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void DialogMessages::Build(engine::Object& root) {
  const TextWindow::Options options{.heading = ""};
  const TextWindow frame = TextWindow::Build(root, options);
  auto* dialog = root.AddComponent<DialogMessages>();
  dialog->titleLabel = frame.titleLabel;
  dialog->textLabel = frame.textLabel;
  dialog->scrollView = frame.scrollView;
  engine::Ref<DialogMessages> self(dialog);
  uibuild::ButtonChild(*frame.window, "ButtonConfirm", "button_green", "確認", 240, 84, 3, 0,
                       TextWindow::ButtonY(options),
                       [self] {
                         if (self) self->Close();
                       })
      ->object()
      .AddComponent<BackkeyBinding>();
}

}  // namespace daifugo
