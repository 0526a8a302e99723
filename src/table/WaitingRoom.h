// The table's waiting room before each round and its buttons. Every seat panel shows a ready
// sign, the user presses ready (or, once the ready countdown has run out, start) and the room's
// ready synchronisation starts the round on every client; meanwhile the panels follow the
// roster and the information balloon says what the table waits for. The buttons: ready, start,
// exit, go to result, change with a spectator, rules and options; which exit button shows
// depends on waiting spectators and on the rounds recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "foundation/ui/DialogInfomation.h"
#include "table/ButtonInGame.h"
#include "table/CountDownStartGame.h"
#include "table/PlayerInfoView.h"

namespace daifugo {

class WaitingRoom : public engine::Component {
 public:
  static constexpr std::string_view kStartQuestion = "対戦相手を待たずに\r\n対戦を始めますか？";
  static constexpr std::string_view kResultQuestion = "対戦を終了しますか？";
  static constexpr std::string_view kWatchSign = "watch_sign";

  // What the waiting room asks of the table it serves; every hook may be left empty.
  struct Table {
    // The seat panels in screen order.
    std::function<std::vector<PlayerInfoView*>()> panels;
    // Refills the panels from the roster (SetPlayersInfoSub).
    std::function<void(bool withAnime)> setPlayersInfo;
    // Hides or shows the hand at the user position.
    std::function<void(bool hide)> hideUserTefuda;
    // Seats waiting spectators; the room waits for the task.
    std::function<engine::Task()> updateAudience;
    // The engine's round count, or none before the first round's engine exists.
    std::function<std::optional<int>()> roundCount;
    // Leaves the room for the lobby.
    std::function<void()> exitGame;
    // The visit is over.
    std::function<void()> finish;
    // The options window's report text.
    std::function<std::string(const std::string&)> createBugReport;
  };

  // The buttons, the ready countdown and the spectator sign under root; the balloon is the
  // table's information balloon.
  static WaitingRoom& Build(engine::Object& root, DialogInfomation* balloon);

  engine::Ref<ButtonInGame> buttonReady;
  engine::Ref<ButtonInGame> buttonStartGame;
  engine::Ref<ButtonInGame> buttonExitRoom;
  engine::Ref<ButtonInGame> buttonGotoGameResult;
  engine::Ref<ButtonInGame> buttonChange;
  engine::Ref<ButtonInGame> buttonRule;
  engine::Ref<ButtonInGame> buttonConfig;
  engine::Ref<engine::Object> watchSign;
  engine::Ref<DialogInfomation> dialogInfomation;
  engine::Ref<CountDownStartGame> countDownStartGame;
  // The ready buttons were last laid out for a spectator.
  bool isAudienceReadyButton = false;
  Table table;

  // The waiting room of one round: it ends once the round is agreed and the roster is full.
  engine::Task WaitForReadyGame();
  // While the room description is unknown: the balloon says so and the exit buttons show.
  engine::Task WaitMasterClient();
  // No waiting room for the first round of a client entering a room already in game: ready
  // signs off, callbacks cancelled, exit buttons hidden and the balloon closed.
  void EnterRunningGame();

  void SetReadyButtons();
  void UpdateReadyButtons();
  void SetEnableReadySign(bool enable);
  void SetActiveButtonExit(bool show);
  void CancelCallbacks();

  void OnButtonReadyGame();
  void OnButtonStartGame();
  void OnButtonExitRoom();
  void OnButtonGoToGameResult();
  void OnButtonChange();
  void OnButtonRule();
  void OnButtonConfig();

  bool waiting() const { return waiting_; }

 protected:
  void OnDestroy() override { CancelCallbacks(); }

 private:
  std::vector<PlayerInfoView*> Panels() const;
  bool OwnReady() const;
  void CloseWaitingRoom();

  engine::EventHandle rosterHandle_ = 0;
  bool subscribed_ = false;
  bool waiting_ = false;
};

}  // namespace daifugo
