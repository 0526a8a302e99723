/*
 * Shows the news text through the scroll dialog base and closes it with the animation or, lacking
 * one, at once.
 */
#include "screens/title/DialogNews.h"

#include "engine/Templates.h"

namespace daifugo {

void DialogNews::Open(const std::string& news) {
  // Empty news still opens the dialog, with a fixed line in its place.
  ShowText(newsLabel.get(), news.empty() ? std::string(kNoNews) : news);
}

void DialogNews::Close() {
  // When the animation starts, its end callback clears inOpend; the lines below serve a dialog
  // without one.
  if (!object().activeSelf() || CloseAnimated()) return;
  object().SetActive(false);
  inOpend = false;
}

void DialogNews::RegisterTemplate() {
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void DialogNews::Build(engine::Object& root) {
  const TextWindow::Options options{.heading = "お知らせ"};
  const TextWindow frame = TextWindow::Build(root, options);
  auto* dialog = root.AddComponent<DialogNews>();
  dialog->newsLabel = frame.textLabel;
  dialog->AddCloseButton(frame, options, "ButtonClose", "button_blue", "閉じる");
}

}  // namespace daifugo
