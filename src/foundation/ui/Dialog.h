// The scene's one modal message box: a message and either Yes/No or a single OK. Open
// returns the dialog so that the caller adds its callbacks; they run after the close
// animation of the button pressed (within the press when its skip flag is set). Because the
// dialog is inactive before the callbacks run, a callback may open it again: chained
// questions are built that way.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Label.h"

namespace daifugo {

class DialogAnime;

class Dialog : public engine::Component {
 public:
  static constexpr const char* kTemplate = "Dialog";

  engine::Ref<engine::ui::Label> messageLabel;
  engine::Ref<engine::Object> buttonYes;
  engine::Ref<engine::Object> buttonNo;
  engine::Ref<engine::Object> buttonOk;
  engine::Event<> onButtonYes;
  engine::Event<> onButtonNo;
  engine::Event<> onButtonOk;
  bool skipAnimeYes = false;
  bool skipAnimeNo = false;
  bool skipAnimeOk = false;

  // An empty message keeps the previous text. Never clears the events or skip flags.
  Dialog& Open(const std::string& message, bool yn, bool skipAnime = false);
  // Nothing (onFinish dropped) when the dialog is not open.
  void Close(std::function<void()> onFinish = nullptr, bool skipAnime = false);
  // Open, as a frame task that ends in the first frame in which the dialog is inactive. The
  // task belongs to the caller, so a callback that reopens the dialog keeps it waiting.
  engine::Task OpenInternal(const std::string& message, bool yn, bool skipAnime = false);

  // The buttons' click handlers.
  void OnButtonYes();
  void OnButtonNo();
  void OnButtonOk();

  bool isOpen() const;
  DialogAnime* anime() const;

  // Builds the template's tree on a root (registered as "Dialog").
  static void Build(engine::Object& root);

 private:
  void Press(engine::Event<>& event, bool& skip);
  static engine::Task WaitUntilClosed(engine::Ref<Dialog> dialog);
};

}  // namespace daifugo
