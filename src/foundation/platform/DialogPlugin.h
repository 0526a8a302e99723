// The game side of the picture picker: asks the platform to let the user pick a picture and
// write it to the data folder's "userIcon"; the answer "Finish" or "Cancel" arrives as an
// engine message to this object, named "DialogPlugin".
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace daifugo {

class DialogPlugin : public engine::Component {
 public:
  static constexpr std::string_view kObjectName = "DialogPlugin";
  static constexpr std::string_view kPictureLabel = "userIcon";
  using FinishCallback = std::function<void(const std::string& filePath, bool cancel)>;

  // Made on first use on its own object, kept across scene loads; none without an engine.
  static DialogPlugin* instance();

  // Keeps onFinish as the one pending callback (replacing any), then opens the picker.
  void ShowFileSelectDialog(FinishCallback onFinish);
  void Finish(std::string_view filePath);
  void Cancel(std::string_view filePath);

 protected:
  void OnMessage(std::string_view method, std::string_view argument) override;

 private:
  void Answer(std::string_view filePath, bool cancel);

  FinishCallback onFinish_;
  static inline engine::Ref<DialogPlugin> instance_;
};

}  // namespace daifugo
