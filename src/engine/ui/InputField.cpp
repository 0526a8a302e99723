/*
 * Edits UTF-8 text by whole characters and shows it on a label. Insert and Backspace build a new
 * string and hand it to SetValue, which cuts it to the limit, stores it, repaints and raises
 * onChange. Select and Deselect change the one shared focus reference and repaint too, because the
 * hint is hidden while the input is selected.
 */
#include "engine/ui/InputField.h"

#include "engine/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiHost.h"

namespace engine::ui {
namespace {

// The focus belongs to the process's one keyboard.
Ref<InputField>& Focus() {
  static Ref<InputField> focus;
  return focus;
}

// UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters:
// "é" (C3 A9) is one.
std::size_t CountCodePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The bytes of the UTF-8 character that starts at `at` (a stray byte counts as one).
std::size_t CodePointLength(const std::string& s, std::size_t at) {
  std::size_t n = 1;
  while (at + n < s.size() && (static_cast<unsigned char>(s[at + n]) & 0xC0) == 0x80) ++n;
  return n;
}

}  // namespace

InputField* InputField::focused() {
  return Focus().get();
}

bool InputField::isSelected() const {
  return focused() == this;
}

void InputField::Select() {
  if (isSelected()) return;
  // The old input must let go first: its Deselect does nothing once the focus has moved, so its
  // hint would not come back.
  if (InputField* old = focused()) old->Deselect();
  Focus() = Ref<InputField>(this);
  ShowValue();
}

void InputField::Deselect() {
  if (!isSelected()) return;
  Focus() = Ref<InputField>();
  ShowValue();
}

void InputField::SetValue(const std::string& v) {
  std::string next = v;
  if (characterLimit > 0) {
    std::size_t count = 0, i = 0;
    for (; i < next.size(); ++i) {
      // Stops at the first byte of the character past the limit, so none is cut in half: with a
      // limit of 2, "aéb" ends at byte 3 as "aé".
      if ((static_cast<unsigned char>(next[i]) & 0xC0) != 0x80 &&
          ++count > static_cast<std::size_t>(characterLimit))
        break;
    }
    next.resize(i);
  }
  if (next == value_) return;
  value_ = std::move(next);
  ShowValue();
  onChange.Raise(value_);
}

void InputField::Insert(const std::string& utf8) {
  if (utf8.empty()) return;
  if (characterLimit > 0 && CountCodePoints(value_) >= static_cast<std::size_t>(characterLimit))
    return;
  if (!onValidate) {
    SetValue(value_ + utf8);
    return;
  }
  std::string next = value_;
  for (std::size_t i = 0; i < utf8.size(); i += CodePointLength(utf8, i)) {
    const std::string_view character(utf8.data() + i, CodePointLength(utf8, i));
    // Each character is judged against the text accepted so far; the result is stored once at the
    // end, so a longer insert raises at most one onChange.
    const std::optional<std::string> accepted =
        onValidate(next, static_cast<int>(CountCodePoints(next)), character);
    if (accepted) next += *accepted;
  }
  SetValue(next);
}

void InputField::Backspace() {
  if (value_.empty()) return;
  std::string v = value_;
  // Walks back over continuation bytes to the character's first byte: for "aé" i goes from 2 to 1,
  // leaving "a".
  std::size_t i = v.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(v[i]) & 0xC0) == 0x80) --i;
  v.resize(i);
  SetValue(v);
}

void InputField::Submit() {
  onSubmit.Raise(value_);
}

void InputField::OnUiMessage(const UiMessage& message) {
  if (message.name == kOnSelect) {
    if (message.pressed) {
      Select();
    } else {
      Deselect();
    }
  }
}

void InputField::ShowValue() {
  if (Label* l = label.get()) l->SetText(value_.empty() && !isSelected() ? defaultText : value_);
}

}  // namespace engine::ui
