#pragma once
// One operator message at a time: its title and text, and a confirm button. Open is a frame
// task that ends once the close animation has run; the title shows every message in turn
// and then marks them all read.

#include <functional>

#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Label.h"
#include "screens/title/DialogScrollText.h"
#include "server/AppServerData.h"

namespace daifugo {

class DialogMessages : public DialogScrollText {
 public:
  static constexpr const char* kTemplate = "DialogMessages";

  engine::Ref<engine::ui::Label> titleLabel;
  engine::Ref<engine::ui::Label> textLabel;
  std::function<void()> closeAction;

  engine::Task Open(const AppServerData::Message& message);
  // The confirm button: the close animation starts and closeAction runs at once.
  void Close() override;
  void SetCloseAction(std::function<void()> action) { closeAction = std::move(action); }

  static void Build(engine::Object& root);
  static void RegisterTemplate();

 private:
  engine::Task WaitClosed();
};

}  // namespace daifugo
