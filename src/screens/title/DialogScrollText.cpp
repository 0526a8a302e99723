/*
 * Holds the opening and closing steps the text dialogs share. ShowText activates the object, sets
 * the text and raises inOpend; CloseAnimated lowers it from the animation's end callback. The
 * closing button calls the virtual Close, so each dialog decides what closing means.
 */
#include "screens/title/DialogScrollText.h"

#include "engine/ui/Button.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/DialogAnime.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

void DialogScrollText::ShowText(engine::ui::Label* label, const std::string& text) {
  object().SetActive(true);
  if (label != nullptr) label->SetText(text);
  if (scrollView) scrollView->ResetPosition();
  inOpend = true;
  if (DialogAnime* anime = object().GetComponent<DialogAnime>()) anime->Open(false);
}

bool DialogScrollText::CloseAnimated() {
  DialogAnime* anime = object().GetComponent<DialogAnime>();
  // The caller must then hide the dialog or clear inOpend itself, as no callback will.
  if (anime == nullptr) return false;
  // The callback runs later, when the dialog may already be destroyed; the Ref is then empty and
  // the flag is not touched.
  engine::Ref<DialogScrollText> self(this);
  anime->Close(
      [self] {
        if (self) self->inOpend = false;
      },
      false);
  return true;
}

void DialogScrollText::AddCloseButton(const TextWindow& frame, const TextWindow::Options& options,
                                      const char* name, const char* sprite, const char* caption) {
  scrollView = frame.scrollView;
  engine::Ref<DialogScrollText> self(this);
  uibuild::ButtonChild(*frame.window, name, sprite, caption, 240, 84, 3, 0,
                       TextWindow::ButtonY(options),
                       [self] {
                         if (self) self->Close();
                       })
      ->object()
      .AddComponent<BackkeyBinding>();
}

}  // namespace daifugo
