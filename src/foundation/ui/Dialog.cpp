/*
 * Shows a message with a choice of buttons and routes a button press through Press into Close.
 * Animation is left to a DialogAnime on the same object; without one, opening and closing take
 * effect at once. Callbacks and skip flags last for one showing, because Close resets them.
 */
#include "foundation/ui/Dialog.h"

#include "engine/Object.h"
#include "foundation/ui/DialogAnime.h"

namespace daifugo {
namespace {

void SetActiveIf(const engine::Ref<engine::Object>& o, bool active) {
  if (engine::Object* p = o.get()) p->SetActive(active);
}

}  // namespace

DialogAnime* Dialog::anime() const {
  return object().GetComponent<DialogAnime>();
}

bool Dialog::isOpen() const {
  return object().activeSelf();
}

Dialog& Dialog::Open(const std::string& message, bool yn, bool skipAnime) {
  object().SetActive(true);
  if (!message.empty())
    if (engine::ui::Label* l = messageLabel.get()) l->SetText(message);
  SetActiveIf(buttonYes, yn);
  SetActiveIf(buttonNo, yn);
  SetActiveIf(buttonOk, !yn);
  if (DialogAnime* a = anime()) a->Open(skipAnime);
  return *this;
}

void Dialog::Close(std::function<void()> onFinish, bool skipAnime) {
  if (!object().activeSelf()) return;
  // Cleared before the close finishes, so handlers added by a callback that reopens the dialog
  // survive. A direct Close therefore drops the button callbacks without running them.
  onButtonYes.Clear();
  onButtonNo.Clear();
  onButtonOk.Clear();
  skipAnimeYes = skipAnimeNo = skipAnimeOk = false;
  if (DialogAnime* a = anime()) {
    a->Close(std::move(onFinish), skipAnime);
  } else {
    object().SetActive(false);
    if (onFinish) onFinish();
  }
}

void Dialog::Press(engine::Event<>& event, bool& skip) {
  // The callbacks and the flag as they stand at the press; Close clears the originals.
  engine::Event<> taken = event;
  const bool skipNow = skip;
  Close([taken] { taken.Raise(); }, skipNow);
}

void Dialog::OnButtonYes() {
  Press(onButtonYes, skipAnimeYes);
}

void Dialog::OnButtonNo() {
  Press(onButtonNo, skipAnimeNo);
}

void Dialog::OnButtonOk() {
  Press(onButtonOk, skipAnimeOk);
}

engine::Task Dialog::OpenInternal(const std::string& message, bool yn, bool skipAnime) {
  // Opening happens within the call; the returned task does nothing but wait.
  Open(message, yn, skipAnime);
  return WaitUntilClosed(engine::Ref<Dialog>(this));
}

// Static, with the reference held by value, so the wait needs no live dialog: a destroyed one ends
// it just as a closed one does.
engine::Task Dialog::WaitUntilClosed(engine::Ref<Dialog> dialog) {
  {
    engine::Until ready([dialog] { return !dialog || !dialog->object().activeSelf(); });
    co_await ready;
  }
}

}  // namespace daifugo
