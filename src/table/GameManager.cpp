/*
 * Keeps this client's rules engine in step with the rest of the table by sending local decisions
 * as named calls and sorting incoming ones into one inbox per seat. InitGame either starts the
 * round and broadcasts its resume string, or waits for that string and rebuilds from it, then
 * binds inboxes to the roster. Incoming calls enter at OnCall, which runs the matching receiver or
 * holds the call until the round is known. Action receivers share ReceiveAction, which checks the
 * sender against the seat before anything is queued. The engine, pending resume bytes, inboxes and
 * held calls are shared state that FinishGame drops together.
 */
#include "table/GameManager.h"

#include <charconv>
#include <chrono>
#include <stdexcept>

#include "rules/DataError.h"
#include "services/GameServer.h"
#include "services/OnlinePlay.h"
#include "services/RoomMember.h"
#include "services/Services.h"
#include "table/TableCallPayload.h"

namespace daifugo::table {
namespace {

using services::RoomMember;

// The whole nickname must be a decimal number that fits 32 bits. For "12a" the parse stops at the
// "a", so the end check fails and the result is none; an empty or overflowing name fails through
// the error code.
std::optional<int32_t> ParseUniqueId(std::string_view nickname) {
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(nickname.data(), nickname.data() + nickname.size(), value);
  if (ec != std::errc() || end != nickname.data() + nickname.size()) return std::nullopt;
  return value;
}

bool IsValidSeat(int seat) {
  return seat >= 0 && seat < GameManager::kSeats;
}

// The call's one string argument, or none when the call carries anything else.
const std::string* PayloadOf(const engine::net::NetCall& call) {
  if (call.args.size() != 1) return nullptr;
  return std::get_if<std::string>(&call.args.front());
}

std::string SenderText(const GameManager::CallSender& sender) {
  return "actor=" + std::to_string(sender.actor) +
         ",uniqueId=" + (sender.uniqueId ? std::to_string(*sender.uniqueId) : std::string("none"));
}

}  // namespace

GameManager::CallSender GameManager::CallSender::Of(const engine::net::NetCall& call) {
  CallSender sender;
  sender.actor = call.senderActor;
  // Without a sender the id stays empty, and an empty optional compares unequal to every number,
  // so such a call cannot pass as a seated user in SenderRefusal.
  if (call.sender != nullptr) sender.uniqueId = ParseUniqueId(call.sender->nickname);
  return sender;
}

GameManager::GameManager() {
  for (int seat = 0; seat < kSeats; ++seat) {
    GamePlayer& inbox = gamePlayersCache_[static_cast<size_t>(seat)];
    inbox = GamePlayer(seat);
    // Set after the assignment above, which would otherwise overwrite it. The callback captures
    // this, so an inbox copied elsewhere must not report once the manager is gone.
    inbox.SetReporter([this](const std::string& text) { Report(TableText(text)); });
  }
}

void GameManager::UseServices(services::OnlinePlay* online, services::GameServer* server) {
  online_ = online;
  server_ = server;
}

services::OnlinePlay& GameManager::online() const {
  return online_ != nullptr ? *online_ : services::Services::Online();
}

services::GameServer& GameManager::server() const {
  return server_ != nullptr ? *server_ : services::Services::Server();
}

// ---- the match ----

engine::Task GameManager::InitGame(DfGame::DfEventListener* listener) {
  while (online().IsMessageQueuePaused()) co_await engine::NextFrame();
  // A client that becomes the master while it waits starts the round itself.
  while (!online().IsMasterClient() && !resumeData_) co_await engine::NextFrame();
  // Both wait conditions can hold at once. The master role is tested first, so a client that has
  // bytes and is also master starts a fresh round instead of rebuilding the old one.
  if (online().IsMasterClient()) {
    StartRoundAsMaster(listener);
  } else {
    ResumeRound(listener);
  }
  CreatePlayers();
}

void GameManager::StartRoundAsMaster(DfGame::DfEventListener* listener) {
  const std::optional<services::RoomSummary> room = online().RoomInfo();
  // Thrown before the engine or the pending bytes are touched, so a missing room leaves the
  // earlier state as it was.
  if (!room) throw std::logic_error("InitGame: no room rule");
  // The same engine goes on from round to round, so ranks, round count and action ids carry.
  if (!game_) game_ = std::make_unique<DfGame>();
  // The options must be in place before init, which sets up the round on this same engine.
  game_->ruleFormOptions = RuleFormOptions{server().BwChooseShuffle()};
  game_->init(room->rule, listener);
  // Bytes an earlier master sent are of no use once this client starts the round.
  resumeData_.reset();
  // Has to follow init, because the resume string is built from the engine's replay data of the
  // new round.
  ResumeGame();
  isResume_ = false;
}

void GameManager::ResumeRound(DfGame::DfEventListener* listener) {
  const std::vector<uint8_t> bytes = std::move(*resumeData_);
  // Moving the vector out leaves the optional engaged. Without this reset, the next InitGame would
  // take the emptied bytes for a new round and not wait.
  resumeData_.reset();
  // The rebuild runs on a separate engine, so if initOnResume throws, game_ still holds the
  // previous one. The pending bytes are already used up by then.
  auto rebuilt = std::make_unique<DfGame>();
  bool resume = false;
  rebuilt->initOnResume(listener, bytes, resume);
  game_ = std::move(rebuilt);
  isResume_ = resume;
}

std::string GameManager::CreateResumeStr() const {
  // With no engine the replay part is empty, but the inboxes are still written.
  const std::vector<uint8_t> replay = game_ ? game_->CreateResumeData() : std::vector<uint8_t>{};
  return ResumeString::Create(replay, gamePlayersCache_);
}

// Read fills the pending bytes and inboxes first and the held calls follow, so a held decision
// that the string already contained meets the inbox's own duplicate check.
bool GameManager::SetResumeData(std::string_view resumeStr) {
  try {
    ResumeString::Read(resumeStr, resumeData_, gamePlayersCache_);
    // The roster came before the resume, so the held calls can be judged now.
    ReceiveHeldCalls();
    return true;
  } catch (const DataError& e) {
    // Without the round's bytes this client cannot rebuild the round; waiting would hang.
    Report(std::string("SetResumeData unreadable: ") + e.what());
    server().LoadLevelInGame("");
    return false;
  }
}

void GameManager::ResumeGame() {
  Send(kSetResumeData, CreateResumeStr());
}

// Rebuilds gamePlayers_ as pointers into gamePlayersCache_, which is why the cache elements must
// stay where they are while the list is in use. Members without a seat in 0..4 are skipped.
void GameManager::CreatePlayers() {
  gamePlayers_.clear();
  for (const RoomMember* member : online().Players()) {
    if (member == nullptr || !IsValidSeat(member->dfId())) continue;
    GamePlayer& inbox = gamePlayersCache_[static_cast<size_t>(member->dfId())];
    // Bind leaves the queues alone, so decisions that arrived before the binding are kept.
    inbox.Bind(*member, online());
    gamePlayers_.push_back(&inbox);
  }
  // An inbox without a seated member may still hold entries or a member from an earlier round.
  for (GamePlayer& inbox : gamePlayersCache_) {
    bool inUse = false;
    for (const GamePlayer* used : gamePlayers_) inUse = inUse || used == &inbox;
    if (!inUse) inbox.Clear();
  }
}

// With engine and bytes both gone, a client that is not the master counts as waiting again, so
// action calls for the next round are held.
void GameManager::FinishGame() {
  game_.reset();
  isResume_ = false;
  for (GamePlayer& inbox : gamePlayersCache_) inbox.Clear();
  gamePlayers_.clear();
  resumeData_.reset();
  heldCalls_.clear();
}

double GameManager::WallNow() const {
  if (wallClock_) return wallClock_();
  using namespace std::chrono;
  // The steady clock's starting point is arbitrary, so only differences between two readings mean
  // anything.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

GamePlayer& GameManager::GetGamePlayerDfId(int dfId) {
  if (!IsValidSeat(dfId)) throw std::out_of_range("dfId=" + std::to_string(dfId));
  return gamePlayersCache_[static_cast<size_t>(dfId)];
}

GamePlayer* GameManager::playerUser() const {
  const int32_t own = online().GetUniqueId();
  for (GamePlayer* inbox : gamePlayers_) {
    if (inbox->memberId() == own) return inbox;
  }
  return nullptr;
}

// ---- sending ----

void GameManager::SendActionMeld(int32_t actionId, const DfMeld& meld, bool doKakumei,
                                 const GamePlayer& gamePlayer) {
  // Checked here to avoid encoding a payload that cannot be sent. Send checks again because
  // ResumeGame calls it directly.
  if (!online().IsConnected()) return;
  Send(kEnqueueMeld, TableCallPayload::Meld(actionId, gamePlayer.seatId(), meld, doKakumei));
}

void GameManager::SendActionPass(int32_t actionId, const GamePlayer& gamePlayer) {
  if (!online().IsConnected()) return;
  Send(kEnqueuePass, TableCallPayload::Pass(actionId, gamePlayer.seatId()));
}

void GameManager::SendGetCards(int32_t actionId, DfGame::GetCardsType type,
                               const DfGame::CardList& cards, const GamePlayer& gamePlayer) {
  if (!online().IsConnected()) return;
  Send(kEnqueueCards, TableCallPayload::Cards(actionId, gamePlayer.seatId(), type, cards));
}

void GameManager::Send(std::string_view method, std::string payload) {
  if (!online().IsConnected()) return;
  online().CallOthers(method, engine::net::CallArgs{std::move(payload)});
}

// ---- receiving ----

GameManager::Receiver GameManager::ReceiverOf(std::string_view method) {
  // Names must match exactly. A new table call needs an entry here, or OnCall will turn it away as
  // unknown.
  static constexpr std::pair<std::string_view, Receiver> kReceivers[] = {
      {kSetResumeData, &GameManager::SetResumeDataRPC},
      {kEnqueueMeld, &GameManager::EnqueueMeldRPC},
      {kEnqueuePass, &GameManager::EnqueuePassRPC},
      {kEnqueueCards, &GameManager::EnqueueCardsRPC},
  };
  for (const auto& [name, receiver] : kReceivers) {
    if (name == method) return receiver;
  }
  return nullptr;
}

bool GameManager::OnCall(const engine::net::NetCall& call) {
  // The result of OnCall only says whether the name belongs to this table. A call that is
  // malformed, refused or held still gives true.
  const Receiver receiver = ReceiverOf(call.method);
  if (receiver == nullptr) return false;
  const CallSender sender = CallSender::Of(call);
  const std::string* payload = PayloadOf(call);
  if (payload == nullptr) {
    Report(call.method + " ignored: not one string argument, " + SenderText(sender));
  } else if (receiver != &GameManager::SetResumeDataRPC && IsWaitingForRound()) {
    // The resume string is exempt from holding because its arrival is what releases the held
    // calls; holding it would keep this client waiting.
    Hold(call.method, *payload, sender);
  } else {
    (this->*receiver)(*payload, sender);
  }
  return true;
}

bool GameManager::IsWaitingForRound() const {
  return game_ == nullptr && !resumeData_ && !online().IsMasterClient();
}

void GameManager::Hold(const std::string& method, const std::string& payload,
                       const CallSender& sender) {
  // With 64 calls held, a 65th pushes out the first, leaving the second to the 65th in arrival
  // order.
  if (heldCalls_.size() >= kHeldCallsMax) {
    Report(heldCalls_.front().method + " ignored: too many calls before the round, " +
           SenderText(heldCalls_.front().sender));
    heldCalls_.erase(heldCalls_.begin());
  }
  heldCalls_.push_back(HeldCall{method, payload, sender});
}

void GameManager::ReceiveHeldCalls() {
  // Taken into a local list first, so the loop does not depend on heldCalls_ while receivers run.
  std::vector<HeldCall> held = std::move(heldCalls_);
  heldCalls_.clear();
  // Receivers are called directly rather than through OnCall, so nothing is held twice. The lookup
  // cannot give null, since OnCall holds only names it has found. Each sender is judged against
  // the roster as it is now, not as it was on arrival.
  for (const HeldCall& call : held) (this->*ReceiverOf(call.method))(call.payload, call.sender);
}

void GameManager::SetResumeDataRPC(std::string_view payload, const CallSender& sender) {
  const int32_t master = online().MasterActor();
  // Actor 0 stands for no known master. Without the first test, a call whose actor is also 0 would
  // match it.
  if (master == 0 || sender.actor != master) {
    Report(std::string(kSetResumeData) + " ignored: not the master client, " + SenderText(sender));
    return;
  }
  SetResumeData(payload);
}

// A seat has one rightful sender at a time. If user 40 sits online on seat 2, only a call carrying
// id 40 is accepted; once that member goes offline, or if it is a computer player, only the
// master's actor number counts.
std::string GameManager::SenderRefusal(int seat, const CallSender& sender) const {
  if (!IsValidSeat(seat)) return "seat=" + std::to_string(seat);
  const RoomMember* member = SeatMember(seat);
  if (member == nullptr) return "no member on seat " + std::to_string(seat);
  if (member->isNpc() || !member->isOnline()) {
    const int32_t master = online().MasterActor();
    if (master != 0 && sender.actor == master) return {};
    return "seat " + std::to_string(seat) + " is decided by the master client";
  }
  if (sender.uniqueId == member->uniqueId()) return {};
  return "seat " + std::to_string(seat) + " belongs to " + std::to_string(member->uniqueId());
}

// Uses the same condition as SenderRefusal, and the two must change together: an accepted call for
// such a seat came from the master and may replace what is queued.
bool GameManager::IsDecidedByMaster(int seat) const {
  const RoomMember* member = SeatMember(seat);
  return member != nullptr && (member->isNpc() || !member->isOnline());
}

const services::RoomMember* GameManager::SeatMember(int seat) const {
  for (const RoomMember* member : online().Players()) {
    if (member != nullptr && member->dfId() == seat) return member;
  }
  return nullptr;
}

template <class ReadRest>
void GameManager::ReceiveAction(std::string_view method, std::string_view payload,
                                const CallSender& sender, ReadRest&& readRest) {
  // Never an error log: in a room that ends online play, so a hostile peer could eject others.
  try {
    // The read order is fixed by the payload: action id, seat, then the part that differs per call
    // and is left to readRest. A DataError from any of these steps ends in the handler below.
    TableCallPayload reader(payload);
    const int32_t actionId = reader.ReadActionId();
    const int seat = reader.ReadSeat();
    const std::string refusal = SenderRefusal(seat, sender);
    // Passing this check also proves the seat is in 0..4, which the inbox index below relies on.
    if (!refusal.empty()) {
      Report(std::string(method) + " ignored: " + refusal + ", " + SenderText(sender));
      return;
    }
    // A member who left may have queued a decision the master has just made in his place.
    readRest(reader, actionId, gamePlayersCache_[static_cast<size_t>(seat)],
             IsDecidedByMaster(seat));
  } catch (const DataError& e) {
    Report(std::string(method) + " ignored: undecodable (" + e.what() + "), " + SenderText(sender));
  }
}

void GameManager::EnqueueMeldRPC(std::string_view payload, const CallSender& sender) {
  ReceiveAction(kEnqueueMeld, payload, sender,
                [](TableCallPayload& reader, int32_t actionId, GamePlayer& inbox, bool replace) {
                  DfMeld meld;
                  bool doKakumei = false;
                  // Decoded completely before the inbox is touched, so a damaged payload cannot
                  // remove an entry without replacing it.
                  reader.ReadMeld(meld, doKakumei);
                  if (replace) inbox.DropAction(actionId);
                  inbox.EnqueueAction(actionId, meld, doKakumei);
                });
}

void GameManager::EnqueuePassRPC(std::string_view payload, const CallSender& sender) {
  ReceiveAction(kEnqueuePass, payload, sender,
                [](TableCallPayload&, int32_t actionId, GamePlayer& inbox, bool replace) {
                  // EnqueueAction keeps the first entry for an action id. If a departed member had
                  // queued a meld for action 12, the master's pass for 12 would be rejected unless
                  // the meld is dropped first.
                  if (replace) inbox.DropAction(actionId);
                  inbox.EnqueueActionPass(actionId);
                });
}

void GameManager::EnqueueCardsRPC(std::string_view payload, const CallSender& sender) {
  ReceiveAction(kEnqueueCards, payload, sender,
                [](TableCallPayload& reader, int32_t actionId, GamePlayer& inbox, bool replace) {
                  const DfGame::GetCardsType type = reader.ReadCardsType();
                  DfGame::CardList cards = reader.ReadCards();
                  // Only the same question of the same turn is replaced. EnqueueCards rejects just
                  // identical entries, so without this both choices would be queued and the older
                  // one used first.
                  if (replace) inbox.DropCards(actionId, type);
                  inbox.EnqueueCards(actionId, type, cards);
                });
}

void GameManager::Report(const std::string& text) const {
  server().AddBugLog(text);
}

std::string GameManager::TableText(const std::string& text) const {
  return tableReport_ ? tableReport_(text) : text + " gameCtl=null";
}

}  // namespace daifugo::table
