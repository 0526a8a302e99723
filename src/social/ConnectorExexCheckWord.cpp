/*
 * Runs the word check, either as the bare request or, through CheckNGWord, with an overlay and a
 * message box around it. Connect leaves the verdict in the component, where the caller reads it
 * once the task has ended.
 */
#include "social/ConnectorExexCheckWord.h"

#include "engine/Object.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"

namespace daifugo {

engine::Task ConnectorExexCheckWord::Connect(std::string text, std::function<void()> onFinish,
                                             bool isName) {
  const CheckType type = isName ? CheckType::Name : CheckType::Text;
  engine::Task request = AppServerConnector::Connect(
      "exec_check_word",
      [type, text = std::move(text)](MessagePackData& form) {
        form.Set("check_type", static_cast<std::int32_t>(type));
        form.Set("check_string", text);
      },
      nullptr, std::move(onFinish));
  co_await request;
}

// The getters and callbacks may be empty. Without a dialog, onFailure runs at once instead of
// waiting for OK. If the request gets no answer, neither callback runs.
engine::Task ConnectorExexCheckWord::CheckNGWord(std::string text,
                                                 std::function<DialogConnecting*()> getOverlay,
                                                 std::function<Dialog*()> getDialog,
                                                 std::function<void(const std::string&)> onSuccess,
                                                 std::function<void()> onFailure, bool isName) {
  DialogConnecting* overlay = getOverlay ? getOverlay() : nullptr;
  engine::Ref<DialogConnecting> shown(overlay);
  if (overlay != nullptr) overlay->Open();
  bool answered = false;
  engine::Task request = Connect(
      std::move(text), [&answered] { answered = true; }, isName);
  co_await request;
  // A failed request is on its way to the error scene.
  if (!answered) co_return;
  // The overlay is tested again after each wait, as it may have gone in the meantime.
  if (shown) {
    engine::Task wait = shown->Wait();
    co_await wait;
  }
  const std::string answer = resultText().value_or(std::string());
  if (isResultOk()) {
    if (shown) shown->Close();
    if (onSuccess) onSuccess(answer);
  } else {
    if (shown) shown->Close(nullptr, true);
    if (Dialog* dialog = getDialog ? getDialog() : nullptr) {
      dialog->Open(answer, false, true);
      // Drops handlers left on the shared button, so that OK runs just this call's onFailure.
      dialog->onButtonOk.Clear();
      if (onFailure) dialog->onButtonOk += std::move(onFailure);
    } else if (onFailure) {
      onFailure();
    }
  }
  // Comes last because the result is read from this component; the caller must not use it
  // afterwards.
  engine::Object::Destroy(this);
}

}  // namespace daifugo
