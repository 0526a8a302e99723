/*
 * Runs the online side of the table around the rounds that GameControl plays. Before a round it
 * builds the waiting room on demand and awaits it; once the round is set up, a spectator may be
 * asked to take over a computer seat, in a coroutine kept in takeover_ that runs beside the round.
 * The flag willDispChangeAudience_ links the two: WaitMasterClient sets it, and BeginRoundSetUp or
 * the start of the takeover clears it. Update runs apart from this, watching the roster for
 * dropped seats and pressing ready for the robot.
 */
#include "table/OnlineTable.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "services/OnlinePlay.h"
#include "services/Records.h"
#include "services/RoomMember.h"
#include "services/Services.h"
#include "table/AudienceSeat.h"
#include "table/GameControl.h"
#include "table/GameManager.h"
#include "table/WaitingRoom.h"

namespace daifugo {
namespace {

services::OnlinePlay& Online() {
  return services::Services::Online();
}

OnlineTable::Settings& SettingsStore() {
  static OnlineTable::Settings settings;
  return settings;
}

int OnlineHumans() {
  const std::vector<services::RoomMember*> players = Online().Players();
  return static_cast<int>(std::count_if(players.begin(), players.end(), [](auto* m) {
    return m != nullptr && !m->isNpc() && m->isOnline();
  }));
}

// Waiting spectators take the seats of members who left; the others wait for the roster.
engine::Task UpdateAudience() {
  // The master alone performs the update; the other clients poll once a frame until the roster
  // shows the result. Mastership is tested on each pass, so a client that becomes master during
  // the wait takes the work over.
  while (!Online().IsUpdatedAudience()) {
    if (Online().IsMasterClient()) Online().UpdateAudience();
    co_await engine::NextFrame();
  }
}

// The master's answer to a takeover request, as it comes.
struct TakeoverAnswer {
  // Shared by the waiting coroutine and the event handler, which outlives neither the request nor
  // this record because both hold it by shared pointer.
  bool waiting = true;
  bool result = false;
};

}  // namespace

void OnlineTable::Configure(Settings settings) {
  SettingsStore() = settings;
}

const OnlineTable::Settings& OnlineTable::settings() {
  return SettingsStore();
}

int OnlineTable::AudienceTargetDfId(const DfGame* game) {
  const services::RoomMember* target = table::AudienceSeat::Target(Online().Players(), game);
  return target ? target->dfId() : -1;
}

// ---- the waiting room ----

void OnlineTable::BuildWaitingRoom() {
  // Without a controller or a UI root nothing is built and waitingRoom stays empty; both waits
  // then return at once instead of blocking the round.
  GameControl* table = control.get();
  engine::Object* root = engine::Object::FindWithTag("UIRoot");
  if (table == nullptr || root == nullptr) return;
  engine::Object* o = engine::Object::Create("WaitingRoom", root);
  WaitingRoom& room = WaitingRoom::Build(*o, table->dialogInfomation.get());
  room.table = table->WaitingRoomHooks();
  // Set after the hooks are copied in, since that assignment replaces the whole table of hooks and
  // would wipe this one.
  room.table.updateAudience = [] { return UpdateAudience(); };
  waitingRoom = &room;
}

engine::Task OnlineTable::WaitForReadyGame() {
  if (!waitingRoom) BuildWaitingRoom();
  if (WaitingRoom* room = waitingRoom.get()) {
    engine::Task wait = room->WaitForReadyGame();
    co_await wait;
  }
}

engine::Task OnlineTable::WaitMasterClient() {
  if (!waitingRoom) BuildWaitingRoom();
  if (WaitingRoom* room = waitingRoom.get()) {
    engine::Task wait = room->WaitMasterClient();
    co_await wait;
  }
  // Evaluated only after the wait. The flag stays set until the round's set-up begins, and
  // meanwhile ChangableUserViewAudience refuses to turn the view.
  willDispChangeAudience_ = CanChangeAudience();
  if (GameControl* table = control.get(); table && willDispChangeAudience_) {
    table->HideUserTefuda(true);
  }
}

void OnlineTable::EnterRunningGame() {
  if (WaitingRoom* room = waitingRoom.get()) room->EnterRunningGame();
}

void OnlineTable::BeginRoundSetUp() {
  willDispChangeAudience_ = false;
  SetAudience(false);
}

bool OnlineTable::ChangableUserViewAudience() const {
  return Online().IsAudience() && !willDispChangeAudience_;
}

void OnlineTable::SetAudience(bool show) {
  WaitingRoom* room = waitingRoom.get();
  // The sign belongs to the waiting room, so before that room is built there is nothing to show or
  // hide and the call does nothing.
  engine::Object* sign = room ? room->watchSign.get() : nullptr;
  if (sign == nullptr) return;
  sign->SetActive(show);
  if (!show) return;
  const std::string_view name =
      table::AudienceSeat::SignOf(Online().Players(), Online().Audiences(), Online().GetUniqueId());
  if (auto* sprite = sign->GetComponent<engine::ui::Sprite>()) {
    sprite->SetSpriteNamePixelPerfect(std::string(name));
  }
}

bool OnlineTable::RobotMayPressReady() const {
  // With humans at 0 the count test passes for an empty roster too, so the robot presses as soon
  // as the button can be used.
  return GameControl::settings().robot && !Online().IsAudience() &&
         OnlineHumans() >= settings().humans;
}

void OnlineTable::Start() {
  // The callback captures this, so the handle is kept for OnDestroy to remove; a roster event
  // after destruction would otherwise call into a dead component.
  roster_ = Online().onUpdatePlayerInfo().Add([this] { RebindSeats(); });
}

void OnlineTable::OnDestroy() {
  Online().onUpdatePlayerInfo().Remove(roster_);
}

void OnlineTable::RebindSeats() {
  const GameControl* table = control.get();
  table::GameManager* match = table ? table->gameManager() : nullptr;
  // A seat's record keeps its place when a spectator takes it over, under his id.
  if (match != nullptr && match->game() != nullptr) match->CreatePlayers();
}

void OnlineTable::Update() {
  NoteDroppedSeats();
  // The robot presses ready like a person who waits for his friends to sit down.
  WaitingRoom* room = waitingRoom.get();
  // Leaving the waiting state rearms the press, which gives one press per wait rather than one per
  // frame or one per match.
  if (room == nullptr || !room->waiting()) {
    readyPressed_ = false;
    return;
  }
  if (readyPressed_ || !RobotMayPressReady()) return;
  ButtonInGame* ready = room->buttonReady.get();
  // The button must be visible through all its parents, as for a person; until then readyPressed_
  // stays false and the next frame tries again.
  if (ready != nullptr && ready->object().activeInHierarchy()) {
    readyPressed_ = true;
    room->OnButtonReadyGame();
  }
}

void OnlineTable::NoteDroppedSeats() {
  // One bit per seat id, which is why ids outside 0 to 31 are skipped: a shift by a negative
  // amount or by 32 is undefined.
  std::uint32_t dropped = 0;
  for (const services::RoomMember* m : Online().Players()) {
    if (m != nullptr && !m->isNpc() && !m->isOnline() && m->dfId() >= 0 && m->dfId() < 32) {
      dropped |= 1u << m->dfId();
    }
  }
  // Only seats that were not down on the last frame count. With seat 1 already noted (binary 0010)
  // and seats 1 and 3 down now (1010), fresh is 1000 and only seat 3 is logged. A seat that comes
  // back loses its bit and is logged again if it drops again.
  const std::uint32_t fresh = dropped & ~droppedSeats_;
  // Stored before the early return so that clients other than the master keep the mask current
  // too; one that becomes master later does not log old departures as new.
  droppedSeats_ = dropped;
  if (fresh == 0 || !Online().IsMasterClient() || !Online().IsInGame()) return;
  for (int seat = 0; seat < 32; ++seat) {
    if ((fresh & (1u << seat)) == 0) continue;
    engine::Logger::Write(engine::LogType::Log, "online table: seat " + std::to_string(seat) +
                                                    " left; the computer player decides it");
  }
}

// ---- rounds ----

void OnlineTable::OnRoundSetUp(const DfGame& game, bool resumed, bool sameRound) {
  const std::optional<services::RoomSummary> room = Online().RoomInfo();
  const GameControl* table = control.get();
  // A fresh round is logged as one above the count, a resumed one as the count itself: with
  // roundCount 2 the line says round 3 for a new round and round 2 for a resumed one.
  const int round = resumed ? game.roundCount : game.roundCount + 1;
  engine::Logger::Write(engine::LogType::Log,
                        "online table: room " + (room ? room->roomId : std::string("-")) +
                            " round " + std::to_string(round) + " seat " +
                            std::to_string(table ? table->GetDfIdUser() : -1) +
                            (resumed ? " resumed" : "") + (sameRound ? " same round" : ""));
  const bool audience = Online().IsAudience();
  if (WaitingRoom* room = waitingRoom.get()) room->SetActiveButtonExit(audience);
  SetAudience(audience);
  // The task is stored, not awaited, so the set-up returns while the question is still open.
  if (CanChangeAudience()) takeover_ = ChangeFromAudience();
}

void OnlineTable::OnRoundResultClosed(double seconds) {
  engine::Logger::Write(engine::LogType::Log, "online table: round result closed after " +
                                                  std::to_string(static_cast<int>(seconds)) + " s");
}

void OnlineTable::OnMatchEnd() {
  // The resume record and the round and ready state are reset first; leaving the room comes last.
  services::Services::Record().ClearResumeData();
  Online().StopGameSyncOtherPlayers();
  Online().ResetRoundCountNow();
  Online().UpdateReadyOwn(false);
  Online().LeaveRoom(nullptr);
}

// ---- spectators ----

bool OnlineTable::CanChangeAudience() const {
  // True only for a spectator while at least one seat is held by a computer player. It is asked
  // again on roster changes, as another spectator may take the last such seat first.
  if (!Online().IsAudience()) return false;
  const std::vector<services::RoomMember*> players = Online().Players();
  return std::any_of(players.begin(), players.end(), [](auto* m) { return m && m->isNpc(); });
}

engine::Task OnlineTable::ChangeFromAudience() {
  // Cleared before the question opens, so from here on the spectator may turn the view while he
  // makes up his mind.
  willDispChangeAudience_ = false;
  if (GameControl* table = control.get()) table->OnTakeoverAsked();
  // Starts as false and is written only at the very end of the request, so a missing dialog, a No,
  // a closed question and a vanished seat all end as declined.
  auto taken = std::make_shared<bool>(false);
  {
    engine::Task request = AskAndRequestSeat(taken);
    co_await request;
  }
  // Looked up again because the controller may have been destroyed during the wait.
  GameControl* table = control.get();
  if (table == nullptr) co_return;
  if (!*taken) {
    table->OnTakeoverDeclined();
    co_return;
  }
  engine::Logger::Write(engine::LogType::Log,
                        "online table: took over seat " + std::to_string(table->GetDfIdUser()));
  SetAudience(false);
  if (WaitingRoom* room = waitingRoom.get()) room->SetActiveButtonExit(false);
  table->OnSeatTakenOver();
}

engine::Task OnlineTable::AskAndRequestSeat(std::shared_ptr<bool> taken) {
  GameControl* table = control.get();
  Dialog* dialog = table ? table->dialog() : nullptr;
  if (dialog == nullptr) co_return;
  auto yes = std::make_shared<bool>(false);
  // The dialog is shared with other questions; handlers left on it would fire along with this one.
  dialog->onButtonYes.Clear();
  dialog->onButtonNo.Clear();
  dialog->onButtonOk.Clear();
  dialog->onButtonYes.Add([yes] { *yes = true; });
  dialog->Open(std::string(table::AudienceSeat::kTakeoverQuestion), true);
  engine::Ref<Dialog> open = dialog;
  // The question closes unanswered once the roster has no computer seat left; otherwise the
  // view follows the seat the spectator would take.
  const engine::EventHandle roster = Online().onUpdatePlayerInfo().Add([this, open] {
    if (!CanChangeAudience()) {
      if (Dialog* d = open.get()) d->Close(nullptr, true);
    } else if (GameControl* t = control.get()) {
      t->FollowViewedSeat();
    }
  });
  engine::Logger::Write(engine::LogType::Log, "online table: takeover question open");
  // The robot answers Yes, after a while when it is told to think first.
  if (GameControl::settings().robot) {
    if (settings().robotTakeoverAfter > 0) co_await engine::Seconds(settings().robotTakeoverAfter);
    // The question may have been answered or closed during the thinking time, so it is tested
    // again before the press.
    if (open && open->isOpen()) open->OnButtonYes();
  }
  {
    engine::Until ready([open] { return !open || !open->isOpen(); });
    co_await ready;
  }
  Online().onUpdatePlayerInfo().Remove(roster);
  // The target is chosen after the answer, not when the question opened, because the roster may
  // have changed in between. If no computer seat remains, the request is never sent.
  const services::RoomMember* target =
      *yes ? table::AudienceSeat::Target(Online().Players(), control ? control->game() : nullptr)
           : nullptr;
  if (target == nullptr) co_return;
  // The id is kept rather than the record, since the resend below may happen after the roster has
  // changed.
  const std::int32_t targetId = target->uniqueId();
  auto answer = std::make_shared<TakeoverAnswer>();
  // A new master never saw the request: it goes to him again.
  const engine::EventHandle master = Online().onChangeMasterClient().Add([targetId] {
    engine::Logger::Write(engine::LogType::Log,
                          "online table: seat request sent again to the new master");
    Online().ChangeFromAudience(targetId);
  });
  const engine::EventHandle result = Online().onResultChangeFromAudience().Add([answer](bool ok) {
    answer->result = ok;
    answer->waiting = false;
  });
  // Sent only after both handlers are registered, so that even an immediate answer is caught.
  Online().ChangeFromAudience(targetId);
  // The connecting overlay only when the master takes longer than a moment.
  const double overlayAt = engine::Time::time() + 0.5;
  bool overlay = false;
  while (answer->waiting) {
    if (!overlay && engine::Time::time() >= overlayAt && control) {
      if (DialogConnecting* connecting = control->connecting()) connecting->Open();
      overlay = true;
    }
    co_await engine::NextFrame();
  }
  // Closed only if this wait reached the point of opening it; a quick answer leaves the overlay
  // untouched.
  if (overlay && control) {
    if (DialogConnecting* connecting = control->connecting()) connecting->Close();
  }
  // Both handlers serve this one request. Left registered, the first would send it again at the
  // next change of master.
  Online().onChangeMasterClient().Remove(master);
  Online().onResultChangeFromAudience().Remove(result);
  *taken = answer->result;
}

}  // namespace daifugo
