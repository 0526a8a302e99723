// The question in front of the icon picker on the options screen: Yes goes on to the picker,
// No closes, Reset asks once more and then puts the default icon back, Help opens the icon
// help page. Its callbacks are given at each opening and dropped at each close.
#pragma once

#include <functional>
#include <string_view>

#include "engine/Component.h"

namespace daifugo {

class DialogConfirmIcon : public engine::Component {
 public:
  static constexpr std::string_view kTemplate = "DialogConfirmIcon";
  static constexpr std::string_view kResetQuestion = "アイコンの画像を\r\n初期化しますか？";
  static constexpr std::string_view kHelpPath = "/help.html#17";
  static constexpr std::string_view kText =
      "端末の画像からアイコンを選びます。\r\nアイコンの変更は１日１回までです。";

  void Open(std::function<void()> onOk, std::function<void()> onReset);
  void OnButtonYes();
  void OnButtonNo();
  void OnButtonReset();
  void OnButtonHelp();
  bool isOpen() const;

  // A closed dialog under parent.
  static DialogConfirmIcon* Build(engine::Object& parent);

 private:
  void Close(std::function<void()> then);
  std::function<void()> onOk_;
  std::function<void()> onReset_;
};

}  // namespace daifugo
