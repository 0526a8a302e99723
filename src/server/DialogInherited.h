#pragma once
// The boot's notice that this device's account has been moved to another device (status
// result 12): write to support, start over with new data, or quit. Starting over deletes the
// local save data and closes the notice; the boot then asks for the status again with restart
// set (onStart tells it).

#include <functional>

#include "engine/Component.h"

namespace daifugo {

class DialogInherited : public engine::Component {
 public:
  static constexpr const char* kTemplate = "DialogInherited";
  static constexpr std::string_view kMessage =
      "このデータは別の端末に引き継がれました。\r\n\r\n新しくデータを作成して始めるか、\r\nお問い合わせください。";

  // Runs after the start button deleted the save data and the notice closed.
  std::function<void()> onStart;

  void Open();
  void Close();
  bool isOpen() const;

  void OnButtonSupport();
  void OnButtonStart();
  void OnButtonExit();

  static void Build(engine::Object& root);
  static void RegisterTemplate();
};

}  // namespace daifugo
