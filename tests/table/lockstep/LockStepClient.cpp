/*
 * Plays one networked table client and pumps several of them in one process. RunUntil reads the
 * sockets, runs an engine frame and calls Step on each client, which takes it from joining through
 * set-up to play and runs the game until an answer is lacking. The game asks back through
 * getAction and getCards: the answer comes from the seat's inbox, or is decided here and sent out,
 * or the client waits for a later turn. The clients of a room share one RoomPlan without locks, so
 * they must all run on one thread.
 */
#include "LockStepClient.h"

#include <poll.h>

#include <charconv>
#include <chrono>

#include "engine/Application.h"
#include "engine/Object.h"
#include "relay/RelayHarness.h"
#include "rules/DfRuleField.h"
#include "wire/OnlineTicket.h"

namespace lockstep {

using daifugo::DfAI;
using daifugo::DfCard;
using daifugo::DfGame;
using daifugo::DfMeld;
using daifugo::DfPlayer;
using engine::net::CallTarget;

namespace {

// The whole nickname has to be a number: "1012" gives 1012, while "12a" and an empty name give
// nullopt, because the parse must end exactly at the last character.
std::optional<int32_t> IdOf(std::string_view nickname) {
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(nickname.data(), nickname.data() + nickname.size(), value);
  if (ec != std::errc() || end != nickname.data() + nickname.size()) return std::nullopt;
  return value;
}

bool IsSpecialQuestion(DfGame::GetCardsType type) {
  return type == DfGame::GetCardsType::_7WATASHI || type == DfGame::GetCardsType::_10SUTE ||
         type == DfGame::GetCardsType::_12BOMBER;
}

// The seat's meld of hearts 7 to Q, when its hand holds it.
const DfMeld* HeartsSequence(DfPlayer& player) {
  const DfGame::CardList hearts = DfCard::GetCards("H07,H08,H09,H10,H11,H12");
  for (const DfMeld* meld : player.GetMelds()) {
    // The result points into the player's own meld list, so Decide copies the meld out instead of
    // keeping the pointer.
    if (meld->type == DfMeld::Type::SEQ && meld->equalCards(hearts)) return meld;
  }
  return nullptr;
}

}  // namespace

void RoomPlan::Decided(int actionId, int seat, int kind, int type, int client) {
  const auto key = std::make_tuple(actionId, seat, kind, type);
  // emplace leaves an existing entry alone, so the first decider stays on record. The same client
  // deciding again is no fault; each decision by another client adds one.
  const auto [it, added] = deciders.emplace(key, client);
  if (!added && it->second != client) {
    faults.push_back("action " + std::to_string(actionId) + " of seat " + std::to_string(seat) +
                     " decided by clients " + std::to_string(it->second) + " and " +
                     std::to_string(client));
  }
}

// ---- HarnessRoom ----

HarnessRoom::HarnessRoom(engine::net::NetClient& net, int32_t ownId, RoomPlan& plan)
    : net_(net), ownId_(ownId), plan_(plan) {}

// Null for an id without a seat, such as a spectator's; callers test for it.
tabletest::FakeMember* HarnessRoom::Find(int32_t uniqueId) const {
  for (const auto& m : roster)
    if (m->uniqueId() == uniqueId) return m.get();
  return nullptr;
}

std::int32_t HarnessRoom::MasterActor() const {
  // With no master known the result is 0, which is why OnCall turns away sender 0 before it
  // compares.
  const engine::net::MemberInfo* master = net_.MasterClient();
  return master != nullptr ? master->actor : 0;
}

bool HarnessRoom::CallOthers(std::string_view method, const engine::net::CallArgs& args) {
  return net_.Call(method, CallTarget::Others, args);
}

std::optional<daifugo::services::RoomSummary> HarnessRoom::RoomInfo() const {
  // Built from the plan at each call, so a rule that Step has just drawn for the next round shows
  // up here.
  return daifugo::services::RoomSummary{plan_.rule, "", 0, plan_.roomName};
}

std::vector<daifugo::services::RoomMember*> HarnessRoom::Players() const {
  std::vector<daifugo::services::RoomMember*> out;
  // The pointers stay owned by the roster and hold only as long as it does.
  for (const auto& m : roster) out.push_back(m.get());
  return out;
}

// ---- LockStepClient ----

LockStepClient::LockStepClient(int clientIndex, int32_t id, std::uint16_t port, RoomPlan& roomPlan,
                               bool creates, const HarnessRoom* onlineFrom)
    : index(clientIndex), uniqueId(id), plan(roomPlan), room(net, id, roomPlan), creates_(creates) {
  // The roster follows the plan's seat order, so the index is the seat id. Without onlineFrom
  // everyone starts as online; a late joiner instead takes over that a seat, perhaps his own, is
  // marked offline.
  for (size_t seat = 0; seat < plan.seats.size(); ++seat) {
    const RoomPlan::Seat& s = plan.seats[seat];
    const tabletest::FakeMember* known = onlineFrom ? onlineFrom->Find(s.uniqueId) : nullptr;
    const bool online = known == nullptr || known->isOnline();
    room.roster.push_back(
        std::make_unique<tabletest::FakeMember>(s.uniqueId, static_cast<int32_t>(seat), online));
  }
  manager = engine::Object::Create("Client" + std::to_string(index))
                ->AddComponent<daifugo::table::GameManager>();
  manager->UseServices(&room, &server);
  engine::net::NetSettings settings;
  settings.port = port;
  settings.timeoutMs = 5000;
  net.SetSettings(settings);
  // The nickname is the id in decimal, which the other clients turn back into a seat with IdOf.
  // The ticket below is signed for the same text.
  net.SetNickname(std::to_string(uniqueId));
  net.SetTicket(
      engine::net::wire::OnlineTicket::Sign(std::to_string(uniqueId), relaytest::kSecret));
  // Registered before Connect, so that no event of the connection is missed.
  net.AddListener(this);
  net.Connect();
  plan.members.push_back(this);
}

LockStepClient::~LockStepClient() {
  // Leaves the plan first, because the master's OthersReady walks these pointers on each turn it
  // is idle.
  std::erase(plan.members, this);
  net.RemoveListener(this);
  net.Disconnect();
  // The component's tasks read this client's roster: they stop with their object.
  manager->object().SetActive(false);
  engine::Object::Destroy(&manager->object());
}

int LockStepClient::CurrentRound() const {
  return manager->game() != nullptr ? manager->game()->roundCount : 0;
}

void LockStepClient::Step() {
  // Step runs on every turn of the loop, while the answer to a request takes several turns. The
  // two flags make sure that each request goes out once.
  if (net.state() == engine::net::ClientState::ConnectedToMaster && !lobbyRequested_) {
    lobbyRequested_ = true;
    net.JoinLobby("lockstep");
  }
  if (net.InLobby() && !roomRequested_) {
    roomRequested_ = true;
    if (creates_) {
      net.CreateRoom(plan.roomName, engine::net::RoomOptions{});
    } else {
      net.JoinRoom(plan.roomName);
    }
  }
  // The check stands in Step only: a frozen client is still serviced by RunUntil, so its queued
  // calls go out although its game stands still.
  if (frozen || !net.InRoom()) return;
  if (state_ == State::Joining) state_ = State::Idle;
  if (state_ == State::Idle) {
    // Compares round numbers, not rounds played here. A client that enters in round 2 with
    // roundsWanted 5 stops after round 5, having ended four rounds. A failed set-up is not tried
    // again.
    if (LastRoundEnded() >= roundsWanted || initFailed_) return;
    if (room.IsMasterClient() && !OthersReady()) return;
    // Only the master draws, once per round and before its own InitGame. The plan is shared, so a
    // draw by each client would change the rule under the others. The player count is kept because
    // the seats are fixed.
    if (plan.randomRulePerRound && room.IsMasterClient()) {
      plan.rule = RandomRule(plan.rng, plan.rule.playerNum);
    }
    state_ = State::Init;
    init_ = manager->InitGame(this);
  }
  if (state_ == State::Init) {
    if (!init_.isDone()) return;
    if (init_.failed()) {
      initFailed_ = true;
      plan.faults.push_back("client " + std::to_string(index) + ": InitGame failed");
      state_ = State::Idle;
      return;
    }
    // The computer players still refer to the previous game; this makes Ai bind them again before
    // their next use.
    aiStale_.fill(true);
    state_ = State::Play;
  }
  DfGame& game = *manager->game();
  // The callbacks set both flags during process(), so they are cleared before each call. The limit
  // of 5000 steps hands control back to RunUntil; the state stays Play and the next Step carries
  // on.
  for (int step = 0; step < 5000; ++step) {
    waiting_ = false;
    roundEnded_ = false;
    game.process();
    if (roundEnded_) {
      // Returns at once, so that the game is not processed beyond the end before its replay is
      // taken.
      EndRound();
      return;
    }
    // Asking again now would find the same inbox. New answers arrive only when RunUntil services
    // the network.
    if (waiting_) return;
  }
}

bool LockStepClient::OthersReady() const {
  for (const LockStepClient* other : plan.members) {
    // Clients that are frozen or outside the room cannot hold up the master. One that has entered
    // but ended no round counts as 0, so a late joiner holds the next round back until he has
    // finished the current one.
    if (other == this || other->frozen || !other->InRoom()) continue;
    if (other->LastRoundEnded() < LastRoundEnded()) return false;
  }
  return true;
}

void LockStepClient::EndRound() {
  const DfGame& game = *manager->game();
  // Stored under the round number, which LastRoundEnded reads back as the largest key.
  replays[game.roundCount] = game.CreateResumeData();
  // Ranks are placed by seat id, so the result does not depend on the order of the players list.
  std::vector<int> seatRanks(game.players.size());
  for (const auto& p : game.players)
    seatRanks[static_cast<size_t>(p->id)] = static_cast<int>(p->rank);
  ranks[game.roundCount] = seatRanks;
  ++roundsDone_;
  state_ = State::Idle;
}

void LockStepClient::OnMemberEntered(const engine::net::MemberInfo& member) {
  // Before the first game there is no state to pass on; the newcomer then starts with the ordinary
  // set-up.
  if (!room.IsMasterClient() || manager->game() == nullptr) return;
  // The newcomer rebuilds the round from this moment's state; the master's later calls reach
  // him directly. A returning player is decided by his own client again from here on.
  net.Call(kJoinCall, CallTarget::Actor, {manager->CreateResumeStr(), std::string()}, member.actor);
  const std::optional<int32_t> id = IdOf(member.nickname);
  // A spectator's id finds no seat, so he gets the resume string but causes no roster call.
  tabletest::FakeMember* seat = id ? room.Find(*id) : nullptr;
  if (seat != nullptr && !seat->isNpc()) {
    // The call goes to the others only, so the master has to change its own roster here.
    seat->SetOnline(true);
    net.Call(kRosterCall, CallTarget::Others, {*id, true});
  }
}

void LockStepClient::OnMemberLeft(const engine::net::MemberInfo& member) {
  const std::optional<int32_t> id = IdOf(member.nickname);
  // Each client notes this for itself. From then on Decides gives the seat to the master.
  if (tabletest::FakeMember* seat = id ? room.Find(*id) : nullptr) seat->SetOnline(false);
}

void LockStepClient::OnCall(const engine::net::NetCall& call) {
  // The manager sees every call first; only what it does not take is looked at as a harness call,
  // and then only from the master. Arguments of the wrong type give a null pointer and are
  // dropped.
  if (manager->OnCall(call)) return;
  const bool fromMaster = call.senderActor != 0 && call.senderActor == room.MasterActor();
  if (!fromMaster) return;
  if (call.method == kJoinCall && !call.args.empty()) {
    if (const auto* text = std::get_if<std::string>(&call.args[0])) manager->SetResumeData(*text);
  } else if (call.method == kRosterCall && call.args.size() == 2) {
    const auto* id = std::get_if<int32_t>(&call.args[0]);
    const auto* online = std::get_if<bool>(&call.args[1]);
    tabletest::FakeMember* seat = id ? room.Find(*id) : nullptr;
    if (seat != nullptr && online != nullptr) seat->SetOnline(*online);
  }
}

void LockStepClient::onEvent(DfGame::EventId id) {
  // Runs inside process(); the loop in Step reads the flag once that call returns.
  if (id == DfGame::EventId::END_ROUND) roundEnded_ = true;
  if (id == DfGame::EventId::INIT_ROUND) aiStale_.fill(true);
  if (id == DfGame::EventId::START_SWAP) exchangeOrder_.Reset();
}

bool LockStepClient::IsOwnSeat(const DfPlayer& player) const {
  return manager->GetGamePlayerDfId(player.id).memberId() == uniqueId;
}

bool LockStepClient::Decides(const DfPlayer& player) const {
  // The own seat counts whatever its online flag says. Any other seat falls to the master, and
  // only while it is not online, so the rosters must agree for a seat to have one decider.
  if (IsOwnSeat(player)) return true;
  return room.IsMasterClient() && !manager->GetGamePlayerDfId(player.id).isOnline();
}

DfAI& LockStepClient::Ai(DfPlayer& player) {
  DfGame* game = manager->game();
  DfAI& ai = ais_[static_cast<size_t>(player.id)];
  const DfAI::Type type = DfAI::TypeOfRule(game->rule.ai);
  bool& stale = aiStale_[static_cast<size_t>(player.id)];
  // The flag is needed besides the pointer checks, since a new game may lie at the address of an
  // old one. The arrays have five entries, so seat ids must be 0 to 4.
  if (stale || ai.daifugo != game || ai.player != &player || ai.type != type) {
    ai.Reset(game, &player, type);
    stale = false;
  }
  return ai;
}

DfGame::Action LockStepClient::Decide(DfPlayer& player, DfMeld& meld) {
  DfGame& game = *manager->game();
  if (plan.heartsSeat == player.id) {
    if (const DfMeld* hearts = HeartsSequence(player)) {
      std::vector<const DfMeld*> legal = {hearts};
      // filterMeld strikes out what may not be laid now, so an empty list means the sequence has
      // to wait.
      game.filterMeld(legal);
      if (!legal.empty()) {
        meld = *hearts;
        return DfGame::Action::MELD;
      }
      // Passing keeps the sequence whole while others lead. On an empty field the seat goes on to
      // the computer player, as it does once the hearts are gone.
      if (!game.field.empty()) return DfGame::Action::PASS;
    }
  }
  const DfMeld* chosen = nullptr;
  const DfGame::Action action = Ai(player).getAction(chosen);
  if (action == DfGame::Action::MELD && chosen != nullptr) meld = *chosen;
  return action;
}

DfGame::Action LockStepClient::getAction(int actionId, DfPlayer& player, DfMeld& meld,
                                         bool& doKakumei) {
  daifugo::table::GamePlayer& inbox = manager->GetGamePlayer(player);
  // The inbox comes first even for a seat decided here: an answer that a player sent before
  // dropping out must count, or the master would decide the same action a second time.
  if (!inbox.isActionEmpty()) {
    const DfGame::Action queued = inbox.DequeueAction(actionId, meld, doKakumei);
    if (queued != DfGame::Action::THINKING) return queued;
  }
  if (!Decides(player)) {
    waiting_ = true;
    return DfGame::Action::THINKING;
  }
  const DfGame::Action action = Decide(player, meld);
  doKakumei = true;
  // Actions are recorded as kind 0 and card answers as kind 1, so both may occur under one action
  // id.
  plan.Decided(actionId, player.id, 0, 0, index);
  if (action == DfGame::Action::MELD) {
    manager->SendActionMeld(actionId, meld, doKakumei, inbox);
  } else {
    manager->SendActionPass(actionId, inbox);
  }
  return action;
}

std::optional<DfGame::CardList> LockStepClient::getCards(int actionId, DfPlayer& player, int num,
                                                         DfGame::GetCardsType type) {
  daifugo::table::GamePlayer& inbox = manager->GetGamePlayer(player);
  const bool exchange =
      type == DfGame::GetCardsType::SWAP || type == DfGame::GetCardsType::SWAP_HINMIN;
  if (exchange) {
    // This client's own answers go through the seat's inbox, so the engine takes every answer
    // in its asking order.
    const bool held = holdSwapRound != 0 && manager->game()->roundCount == holdSwapRound;
    // Tells the test that the exchange has reached an answer this client is keeping back. Answers
    // of seats decided elsewhere are not affected.
    if (held && Decides(player)) swapHeld = true;
    // The game asks again on later turns until the exchange lets the answer through; the HasCards
    // test keeps the seat from deciding and sending twice.
    if (!held && Decides(player) && !inbox.HasCards(actionId, type)) {
      inbox.EnqueueCards(actionId, type, DecideCards(actionId, player, num, type, inbox));
    }
    // An answer that is already there may still have to wait for its turn among the seats.
    if (!exchangeOrder_.Admit(player.id, inbox.HasCards(actionId, type))) {
      waiting_ = true;
      return std::nullopt;
    }
    return inbox.DequeueCards(actionId, type);
  }
  if (!inbox.isCardsEmpty()) {
    if (auto queued = inbox.DequeueCards(actionId, type)) return queued;
  }
  if (!Decides(player)) {
    waiting_ = true;
    return std::nullopt;
  }
  return DecideCards(actionId, player, num, type, inbox);
}

DfGame::CardList LockStepClient::DecideCards(int actionId, DfPlayer& player, int num,
                                             DfGame::GetCardsType type,
                                             daifugo::table::GamePlayer& inbox) {
  DfGame::CardList cards;
  // With empty answers wanted, the computer player is not asked at all and the empty list is sent
  // like any other answer.
  if (!(plan.emptySpecialAnswers && IsSpecialQuestion(type)))
    cards = Ai(player).getCards(num, type);
  if (plan.heartsSeat == player.id && IsSpecialQuestion(type)) {
    plan.heartsQuestions.emplace_back(actionId, static_cast<int>(type));
  }
  // The question type is part of the key, so a 7, a 10 and a 12 question under one action id make
  // three entries.
  plan.Decided(actionId, player.id, 1, static_cast<int>(type), index);
  manager->SendGetCards(actionId, type, cards, inbox);
  return cards;
}

int32_t LockStepClient::getRandomSeed() {
  // The count is still 0 when the seed of round 1 is asked for. Later seeds come from the shared
  // generator, with the top bit cleared to keep them from going negative: 0xFFFFFFFF becomes
  // 2147483647.
  if (plan.firstSeed && manager->game()->roundCount == 0) return *plan.firstSeed;
  return static_cast<int32_t>(plan.rng() & 0x7FFFFFFF);
}

// ---- driving ----

bool RunUntil(const std::vector<LockStepClient*>& clients, const std::function<bool()>& done,
              double seconds, const std::vector<engine::net::NetClient*>& extras) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  engine::Application& app = engine::Application::Get();
  std::vector<pollfd> fds;
  while (std::chrono::steady_clock::now() < deadline) {
    // Receiving comes before stepping, so calls that have just arrived are in the inboxes when the
    // games ask for them.
    for (LockStepClient* c : clients) c->net.Service();
    for (engine::net::NetClient* c : extras) c->Service();
    app.RunFrame();
    for (LockStepClient* c : clients) c->Step();
    if (done()) return true;
    // Collected anew on each turn, as sockets open and close; a negative handle means there is
    // none to wait on. The wait lasts at most 1 ms, so the games go on without traffic too.
    fds.clear();
    for (LockStepClient* c : clients) {
      if (c->net.socketHandle() >= 0) fds.push_back({c->net.socketHandle(), POLLIN, 0});
    }
    for (engine::net::NetClient* c : extras) {
      if (c->socketHandle() >= 0) fds.push_back({c->socketHandle(), POLLIN, 0});
    }
    ::poll(fds.data(), fds.size(), 1);
  }
  // A last look, since the condition may hold by now; with seconds at 0 this is the only one.
  return done();
}

daifugo::DfRule RandomRule(std::mt19937& rng, int playerNum) {
  daifugo::DfRule rule;
  // Fields of any other kind keep their default. The same generator state gives the same rule,
  // because the fields are drawn in a fixed order.
  for (const daifugo::DfRuleField& field : daifugo::DfRule::Fields()) {
    if (field.kind == daifugo::DfRuleField::Kind::Bool) {
      field.set(rule, static_cast<int32_t>(rng() % 2));
    } else if (field.kind == daifugo::DfRuleField::Kind::Enum) {
      field.set(rule, field.members[rng() % field.members.size()].value);
    }
  }
  // Set after the loop, so that no drawn value can replace it.
  rule.playerNum = playerNum;
  return rule;
}

}  // namespace lockstep
