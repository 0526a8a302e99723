// A text input: a tap gives it the focus, typed text goes into its value while it has the
// focus, Backspace removes the last character, Return submits. `onChange` follows every
// change of the value, `onSubmit` the Return key. At most one input has the focus.
// `onValidate`, when set, sees every typed character before it goes in and may refuse or
// replace it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/UiMessage.h"

namespace engine::ui {

class Label;

class InputField : public Component, public UiMessageReceiver {
 public:
  Ref<Label> label;         // shows the value, or `defaultText` while empty
  std::string defaultText;  // the hint shown while the value is empty
  int characterLimit = 0;   // 0: no limit, else at most that many characters
  // (value so far, position in characters, one typed character as UTF-8) -> the character to
  // put in, or none to refuse it. Text set by SetValue is not filtered.
  using Validator = std::function<std::optional<std::string>(const std::string& text, int position,
                                                             std::string_view character)>;
  Validator onValidate;

  const std::string& value() const { return value_; }
  void SetValue(const std::string& v);

  bool isSelected() const;
  void Select();
  void Deselect();
  // The input that has the focus, or null (the back key is ignored while one has it).
  static InputField* focused();

  void Insert(const std::string& utf8);
  void Backspace();
  void Submit();

  Event<const std::string&> onChange;
  Event<const std::string&> onSubmit;

  void OnUiMessage(const UiMessage& message) override;
  void Start() override { ShowValue(); }
  void OnDisable() override { Deselect(); }

 private:
  void ShowValue();
  std::string value_;
};

}  // namespace engine::ui
