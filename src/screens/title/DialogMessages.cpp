/*
 * Shows one message and lets the caller await its dismissal. Open fills the labels through
 * ShowText, which sets inOpend, and returns a task that waits for the flag to drop. Close starts
 * the animation that clears it.
 */
#include "screens/title/DialogMessages.h"

#include "engine/Templates.h"

namespace daifugo {

engine::Task DialogMessages::Open(const AppServerData::Message& message) {
  object().SetActive(true);
  if (titleLabel) titleLabel->SetText(message.title);
  ShowText(textLabel.get(), message.text);
  // The task starts once the object is active, so it belongs to the shown dialog.
  return WaitClosed();
}

engine::Task DialogMessages::WaitClosed() {
  co_await engine::Until([this] { return !inOpend; });
}

void DialogMessages::Close() {
  if (!inOpend) return;
  // With the object inactive or without an animation nothing else would clear the flag, and the
  // awaiting task would never end.
  if (!object().activeSelf() || !CloseAnimated()) inOpend = false;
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
  dialog->AddCloseButton(frame, options, "ButtonConfirm", "button_green", "確認");
}

}  // namespace daifugo
