// The online half of the table controller, beside it on the controller's object in a room of
// the installed online play: the waiting room before each round with its ready
// synchronisation (the robot presses ready once the room holds the humans it waits for), the
// spectator's takeover of a computer seat during a round, a line per round for the log, and
// the leave after the last round of a robot run. GameControl runs the rounds themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace daifugo {

class GameControl;
class WaitingRoom;
class DfGame;

class OnlineTable : public engine::Component {
 public:
  struct Settings {
    // The robot presses ready only once the roster holds this many online humans (0: at once).
    int humans = 0;
    // From this round on the robot touches nothing, as a user who walked away (0: never).
    int robotIdleFromRound = 0;
    // The robot answers the takeover question after this many seconds (0: at once).
    double robotTakeoverAfter = 0;
  };

  static void Configure(Settings settings);
  static const Settings& settings();

  engine::Ref<GameControl> control;
  engine::Ref<WaitingRoom> waitingRoom;

  // The waiting room of one round: it ends once the round is agreed and the roster is full.
  engine::Task WaitForReadyGame();
  // The first round's wait for the room's description; a spectator who may take a computer
  // seat is marked to be asked and the hand at his position is hidden meanwhile.
  engine::Task WaitMasterClient();
  // The first round of a client entering a room already in game: no waiting room.
  void EnterRunningGame();
  // A round's set-up begins: the spectator sign hides and no takeover question is pending.
  void BeginRoundSetUp();
  // The spectator may turn the view to the seats' hands: no takeover question is pending.
  bool ChangableUserViewAudience() const;
  // Shows or hides the spectator sign: "join next round" while a computer seat is free for
  // the user's place among the spectators.
  void SetAudience(bool show);
  // The round is set up: its line in the log; a spectator is offered a computer seat.
  void OnRoundSetUp(const DfGame& game, bool resumed, bool sameRound);
  // The round result window has gone after that many seconds: its line in the log.
  void OnRoundResultClosed(double seconds);
  // The last round of the run is over: the room is left and the resume record cleared.
  void OnMatchEnd();

  // The seat id of the computer seat a spectator would take over, -1 when there is none.
  static int AudienceTargetDfId(const DfGame* game);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Task ChangeFromAudience();
  // The takeover question and, on Yes, the request to the master; taken holds his answer.
  engine::Task AskAndRequestSeat(std::shared_ptr<bool> taken);
  bool CanChangeAudience() const;
  void BuildWaitingRoom();
  bool RobotMayPressReady() const;
  // The master notes in the log each seated human who drops out during a round.
  void NoteDroppedSeats();
  // A roster changed during a round (a spectator took a seat): the inboxes follow the seats.
  void RebindSeats();

  engine::Task takeover_;
  // A takeover question is pending for this spectator.
  bool willDispChangeAudience_ = false;
  bool readyPressed_ = false;
  std::uint32_t droppedSeats_ = 0;
  engine::EventHandle roster_ = 0;
};

}  // namespace daifugo
