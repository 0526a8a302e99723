#include "screens/title/DialogNews.h"

#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/DialogAnime.h"
#include "foundation/ui/UiBuild.h"
#include "screens/title/TextWindow.h"

namespace daifugo {

void DialogNews::Open(const std::string& news) {
  object().SetActive(true);
  if (newsLabel) newsLabel->SetText(news.empty() ? std::string(kNoNews) : news);
  if (scrollView) scrollView->ResetPosition();
  inOpend = true;
  if (DialogAnime* anime = object().GetComponent<DialogAnime>()) anime->Open(false);
}

void DialogNews::Close() {
  if (!object().activeSelf()) return;
  engine::Ref<DialogNews> self(this);
  DialogAnime* anime = object().GetComponent<DialogAnime>();
  if (!anime) {
    object().SetActive(false);
    inOpend = false;
    return;
  }
  anime->Close(
      [self] {
        if (self) self->inOpend = false;
      },
      false);
}

void DialogNews::RegisterTemplate() {
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void DialogNews::Build(engine::Object& root) {
  const TextWindow::Options options{.heading = "お知らせ"};
  const TextWindow frame = TextWindow::Build(root, options);
  auto* dialog = root.AddComponent<DialogNews>();
  dialog->newsLabel = frame.textLabel;
  dialog->scrollView = frame.scrollView;
  engine::Ref<DialogNews> self(dialog);
  uibuild::ButtonChild(*frame.window, "ButtonClose", "button_blue", "閉じる", 240, 84, 3, 0,
                       TextWindow::ButtonY(options),
                       [self] {
                         if (self) self->Close();
                       })
      ->object()
      .AddComponent<BackkeyBinding>();
}

}  // namespace daifugo
