// The game table's information balloon: a small non-modal window that tells the user what
// the table waits for. It unfolds vertically from a line in 0.2 s and shows its text once
// unfolded; Close hides it at once.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Label.h"

namespace daifugo {

class DialogInfomation : public engine::Component {
 public:
  static constexpr const char* kTemplate = "DialogInfomation";

  enum class Id {
    Offline = 0,
    Audience = 1,
    ReadyGame = 2,
    ReadyGameFull = 3,
    WaitMasterClient = 4
  };

  engine::Ref<engine::ui::Label> message;
  engine::Ref<engine::Object> window;

  // Keeps the label's text.
  void Open();
  void Open(const std::string& text);
  void Open(Id id);
  void OpenSwapWait();
  void OpenSwap(int swapNum);
  void OpenWatasu(int num, bool manual);
  void OpenSuteru(int num, bool manual);
  void Close();

  // Throws std::invalid_argument("id=" + value) outside 0..4.
  static std::string GetMessage(Id id);
  static std::string GetMessageSwap(int swapNum);
  static std::string GetMessageWatasu(int num, bool manual);
  static std::string GetMessageSuteru(int num, bool manual);

  static void Build(engine::Object& root);

 private:
  engine::Task OpenAnimation();
};

}  // namespace daifugo
