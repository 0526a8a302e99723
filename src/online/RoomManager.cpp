/*
 * Carries this client through the life of a room: it finds or creates one, finishes the join,
 * takes the master's answers and leaves again. Apart from the retry after a block, the ways into a
 * room start with BeginJoin, which wipes the last room's state, and then give MasterServerManager
 * a callback that leads to InitJoinRoom. From there the master runs SuccessJoinRoom at once, while
 * another client waits for the master's SuccessJoinRoomRPC or NotifyBlock. roomInfo stays empty
 * until SuccessJoinRoom fills it, so code that runs earlier must cope without it. typedPassword_
 * and isRandomJoin carry the user's choice from the first step to those later ones.
 */
#include "online/RoomManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/net/NetClient.h"
#include "online/CurrentLobbyMode.h"
#include "online/HubMatch.h"
#include "online/JsonText.h"
#include "online/PasswordRoomName.h"
#include "online/Props.h"
#include "online/RPCManager.h"
#include "online/VoiceChatManager.h"
#include "rules/DataError.h"
#include "services/GameServer.h"
#include "services/Records.h"
#include "services/Screens.h"
#include "services/Services.h"
#include "services/Social.h"

namespace daifugo {
DfRule RoomManager::CurrentRule() {
  return services::Services::Screen().CurrentRule();
}

RPCManager& RoomManager::hub() const {
  return *GetComponent<RPCManager>();
}

engine::net::NetClient& RoomManager::net() const {
  return hub().net();
}

MasterServerManager& RoomManager::master() const {
  return *hub().masterServerManager;
}

bool RoomManager::IsMasterClient() const {
  // Offline play counts as being the master, so a practice room takes the same seating path as a
  // hosted one.
  return net().IsOfflineMode() || net().IsMasterClient();
}

std::int32_t RoomManager::RuleSeats() const {
  // Before a join has filled roomInfo, the seat count of a default rule stands in.
  return roomInfo ? roomInfo->rule().playerNum : DfRule().playerNum;
}

bool RoomManager::Send(std::string_view method, engine::net::CallTarget target,
                       const engine::net::CallArgs& args, std::int32_t actor) const {
  if (!net().IsConnected()) return false;
  return net().Call(method, target, args, actor);
}

// ---- joining ----

void RoomManager::BeginJoin(bool randomJoin) {
  // Clear empties typedPassword_ and drops the event subscribers, so whatever the new join has to
  // remember must be set after BeginJoin.
  Clear();
  hub().gameManager->FinishGame();
  isRandomJoin = randomJoin;
  // A join after a lost connection listens to the room again.
  if (!receiving_) {
    // receiving_ mirrors whether this object is registered with the client. FinishRoom resets it,
    // and testing it here keeps a second join from registering the listener twice.
    receiving_ = true;
    net().AddListener(this);
  }
}

void RoomManager::CreateRoom(const std::string& password, const DfRule& rule,
                             const std::function<void(engine::net::PropertyTable&)>& onCreateProp,
                             const std::string& joinProof) {
  BeginJoin(false);
  services::Services::Record().InitGame("");
  RoomInfoRv info(rule);
  info.SetHost(RPCManager::GetUniqueId(), services::Services::Server().OwnAccount().userName);
  engine::net::PropertyTable properties = info.CreateCustomRoomProperties();
  // The hook runs after the standard properties are written and before the table is moved into the
  // room options, so it can add or replace keys. It is called before CreateRoom returns.
  if (onCreateProp) onCreateProp(properties);
  master().CreateRoom(
      password, MasterServerManager::CreateRoomOption(std::move(properties), 0),
      [this](ResultCode r) { OnFinishJoinRoom(r); }, joinProof);
}

void RoomManager::CreateRoomWithPermission(const DfRule& rule,
                                           const std::vector<std::int32_t>& permissions) {
  // The list is captured by reference, which holds only because CreateRoom calls this hook before
  // it returns and does not store it.
  CreateRoom("", rule, [&permissions](engine::net::PropertyTable& properties) {
    RoomInfoRv::SetPermissions(properties, permissions);
  });
}

void RoomManager::CreateRoomWithPassword(const DfRule& rule, const std::string& password) {
  // The name depends on the word and the lobby, so another client in the same lobby arrives at the
  // same name and can find the room in the list.
  const auto keys = PasswordRoomName::Derive(password, master().lobbyName());
  CreateRoom(
      keys.name, rule,
      [](engine::net::PropertyTable& properties) { RoomInfoRv::SetPassword(properties); },
      keys.proof);
  // Stored after CreateRoom, because BeginJoin inside it clears the word. InitJoinRoom and
  // SuccessJoinRoom read it later.
  typedPassword_ = password;
}

void RoomManager::ConnectToRoomWithPassword(const DfRule& rule, const std::string& password) {
  const auto keys = PasswordRoomName::Derive(password, master().lobbyName());
  const auto& list = master().GetRoomList();
  const auto it = list ? list->find(keys.name) : decltype(list->end()){};
  // A list not yet received is treated like a list without the room: both lead to creating it.
  if (!list || it == list->end()) {
    CreateRoomWithPassword(rule, password);
    return;
  }
  BeginJoin(false);
  master().JoinRoom(
      it->second.name, [this](ResultCode r) { OnFinishJoinRoom(r); }, keys.proof);
  typedPassword_ = password;
}

void RoomManager::CreateRoomOfStandalone(const DfRule& rule) {
  BeginJoin(false);
  // The create call below is given no rule, so the rule waits here until SuccessJoinRoom builds
  // roomInfo from it.
  standaloneRule_ = rule;
  master().CreateRoom("", {}, [this](ResultCode r) { OnFinishJoinRoom(r); });
}

void RoomManager::ConnectToRoom(const engine::net::RoomListEntry& room) {
  BeginJoin(false);
  master().JoinRoom(room.name, [this](ResultCode r) { OnFinishJoinRoom(r); });
}

void RoomManager::ConnectToRoomRandom(const DfRule& rule) {
  // The true flag makes NotifyBlock look for another room of the same rule when this one turns the
  // client away, where other joins go back to the lobby.
  BeginJoin(true);
  master().JoinRoomRandom(RoomInfoRv(rule).CreateRoomOption(),
                          [this](ResultCode r) { OnFinishJoinRoom(r); });
}

void RoomManager::ConnectToRoomRandomOnBlocked(const std::string& ruleString) {
  // Does not call BeginJoin, so isRandomJoin is left as it is and a further block can lead to
  // another search.
  const auto& list = master().GetRoomList();
  if (list) {
    for (const auto& [name, room] : *list) {
      // A maximum of 0 means no limit. With a maximum of 5, a room of 4 members fits and a room of
      // 5 does not.
      const bool fits = room.isOpen && (room.maxPlayers == 0 || room.playerCount < room.maxPlayers);
      // Clear leaves blockedRoomNames alone, so a room that refused this client is passed over in
      // later retries too.
      const bool blocked = std::find(blockedRoomNames.begin(), blockedRoomNames.end(), name) !=
                           blockedRoomNames.end();
      // A room without a rule string yields no value, which differs from any text, so it is
      // skipped as well.
      if (!fits || blocked || RoomInfoRv::GetRuleString(room) != ruleString) continue;
      master().JoinRoom(name, [this](ResultCode r) { OnFinishJoinRoom(r); });
      return;
    }
  }
  master().CreateRoom("", RoomInfoRv(RoomInfoRv::CreateRule(ruleString)).CreateRoomOption(),
                      [this](ResultCode r) { OnFinishJoinRoom(r); });
}

engine::Task RoomManager::ResumeRoom(std::string roomId, std::function<void(bool)> onFinish,
                                     std::string password) {
  // The arguments are taken by value because the coroutine goes on over later frames, when the
  // caller's own strings may be gone.
  BeginJoin(false);
  typedPassword_ = std::move(password);
  if (net().IsOfflineMode()) {
    onFinish(false);
    co_return;
  }
  // In the nationwide mode the room id is used directly as the room's name. In the other modes the
  // id has to be matched against the listed rooms to find the name to join by.
  std::string name = roomId;
  if (!CurrentLobbyMode::isZenkoku()) {
    name.clear();
    if (const auto& list = master().GetRoomList()) {
      for (const auto& [roomName, room] : *list) {
        if (RoomInfoRv::GetRoomId(room) == roomId) {
          name = roomName;
          break;
        }
      }
    }
    // Without a list, or when no listed room has that id, the attempt ends here and no join is
    // sent.
    if (name.empty()) {
      onFinish(false);
      co_return;
    }
  }
  // A member coming back needs no proof; one invited with the word presents it.
  std::string proof;
  if (!typedPassword_.empty()) {
    proof = PasswordRoomName::Derive(typedPassword_, master().lobbyName()).proof;
  }
  // Shared by the coroutine and the callback, so the flag lives as long as either of them needs
  // it.
  auto done = std::make_shared<bool>(false);
  master().JoinRoom(
      name,
      [this, done, onFinish](ResultCode result) {
        *done = true;
        // Failure goes to the caller's onFinish and not through OnFinishJoinRoom, which would load
        // the lobby itself.
        if (result != ResultCode::SUCCESS) {
          onFinish(false);
          return;
        }
        // The caller hears of the success before InitJoinRoom starts the room, so what it does in
        // onFinish comes ahead of the room's own setup.
        onFinish(true);
        InitJoinRoom();
      },
      proof);
  while (!*done) co_await engine::NextFrame();
}

engine::Task RoomManager::ConnectToLobby(std::string lobbyName, OnFinish onFinish) {
  // A connection left a moment ago may still be saying goodbye (a round trip to the relay, at
  // most the client's timeout); a new one starts only once it has ended.
  while (net().state() == engine::net::ClientState::Disconnecting) {
    co_await engine::NextFrame();
  }
  // Reset first, so a cause found here after this call belongs to this attempt and not to an
  // earlier connection.
  disconnectCause = engine::net::DisconnectCause::None;
  // The ticket and the own member's data have to be in the client before ConnectLobby opens the
  // connection that uses them.
  net().SetTicket(services::Services::Server().OwnAccount().onlineTicket);
  PlayerInfo::SetupNetPlayerOwn(net());
  master().ConnectLobby(std::move(lobbyName), std::move(onFinish));
  while (master().state() == MasterServerManager::State::RequestConnectLobby) {
    co_await engine::NextFrame();
  }
  if (master().state() == MasterServerManager::State::Disconnect) {
    disconnectCause = master().disconnectCause();
  }
}

std::string RoomManager::LobbyName(std::string_view serverMode, services::LobbyMode mode) {
  static constexpr std::string_view kNames[] = {"Zenkoku", "Friends", "Password", "Standalone"};
  // The names must stand in the order of the LobbyMode values. The mask keeps the index within 0
  // to 3: server text "X" with mode value 2 gives "X_Password", and a value of 4 would wrap round
  // to the first name, so a fifth mode needs a wider mask.
  return std::string(serverMode) + "_" + std::string(kNames[static_cast<int>(mode) & 3]);
}

void RoomManager::OnFinishJoinRoom(ResultCode result) {
  if (result != ResultCode::SUCCESS) {
    services::Services::Server().LoadLevelInLobby("");
    return;
  }
  InitJoinRoom();
}

void RoomManager::InitJoinRoom() {
  RPCManager::StartRoom();
  const engine::net::MemberInfo* masterMember = net().MasterClient();
  // With no master member known, this client's own id is used. A master whose nickname does not
  // parse as a user id gives 0.
  masterClientUniqueId = masterMember
                             ? PlayerInfo::ParseUniqueId(masterMember->nickname).value_or(0)
                             : RPCManager::GetUniqueId();
  const engine::net::NetRoom* room = net().room();
  engine::Logger::Write(engine::LogType::Log, "room manager: entered a room of " +
                                                  std::to_string(room ? room->members.size() : 0) +
                                                  " member(s)" +
                                                  (IsMasterClient() ? " as its master" : ""));
  if (CurrentLobbyMode::isPassword()) {
    services::Services::Friends().EnqueueMessageJoinRoom(typedPassword_);
  } else if (CurrentLobbyMode::mode() == services::LobbyMode::Friends && room != nullptr) {
    services::Services::Friends().EnqueueMessageJoinRoom(
        Props::String(room->info.properties, RoomInfoRv::PROP_KEY_PLAYER_NAME).value_or(""));
  }
  // Nobody sends the master a SuccessJoinRoomRPC, so it completes its own join here. The other
  // clients stop at this point until the master admits or refuses them.
  if (IsMasterClient()) SuccessJoinRoom();
}

void RoomManager::SuccessJoinRoom() {
  // OnMemberLeft reads this flag: if the master leaves while it is still false, the join is given
  // up.
  successJoinRoom = true;
  if (net().IsOfflineMode()) {
    roomInfo.emplace(standaloneRule_);
  } else {
    const engine::net::NetRoom* room = net().room();
    // The room can vanish between the join and the master's answer. The user is then sent to the
    // lobby with a message.
    if (room == nullptr) {
      services::Services::Server().LoadLevelInLobby(std::string(kRoomGoneMessage));
      return;
    }
    // roomInfo has to be in place before UpdatePlayers below, which takes the number of seats and
    // the room id from it.
    roomInfo.emplace(RoomInfoRv::ListEntryOf(*room), CurrentRule());
  }
  roomInfo->SetTypedPassword(typedPassword_);
  services::Services::Record().InitGame(roomInfo->roomId());
  AddUpdatePlayersLog();
  if (IsMasterClient()) {
    UpdatePlayers();
    // Skipped when the game scene is already active, so it is not loaded a second time.
    if (engine::SceneManager::activeSceneName() != "Game") RPCManager::LoadLevel("Game");
  }
  hub().voiceChatManager->OnSuccessJoinRoom();
}

// ---- leaving ----

void RoomManager::LeaveRoom(OnFinish onFinish) {
  // The game is finished before the hub is looked up. If there is no hub any more, nothing is left
  // and onFinish is not called.
  RPCManager::FinishGame();
  if (RPCManager* h = RPCManager::instance())
    h->masterServerManager->LeaveRoom(std::move(onFinish));
}

void RoomManager::LeaveLobby() {
  RPCManager::FinishGame();
  if (RPCManager* h = RPCManager::instance()) h->masterServerManager->Disconnect();
}

// ---- queries and upkeep ----

bool RoomManager::isAudience() const {
  const std::int32_t own = RPCManager::GetUniqueId();
  return std::any_of(audiences.begin(), audiences.end(),
                     [own](const Record& r) { return r->uniqueId() == own; });
}

PlayerInfo* RoomManager::FindPlayers(
    const std::function<bool(const PlayerInfo&)>& predicate) const {
  // Seated records are searched before spectators, so the seat wins if both match. The pointer is
  // good only while a list still holds the record: Clear, a removal or a new roster can end it.
  for (const Records* list : {&players, &audiences}) {
    for (const Record& r : *list) {
      if (predicate(*r)) return r.get();
    }
  }
  return nullptr;
}

PlayerInfo* RoomManager::GetPlayerInfoOfUniqueId(std::int32_t uniqueId) const {
  return FindPlayers([uniqueId](const PlayerInfo& p) { return p.uniqueId() == uniqueId; });
}

bool RoomManager::ExistsPlayers(const std::function<bool(const PlayerInfo&)>& predicate) const {
  return FindPlayers(predicate) != nullptr;
}

void RoomManager::Clear() {
  roomInfo.reset();
  for (Records* list : {&players, &audiences}) {
    // Records are disposed and not just dropped, since a view may still share ownership of one.
    for (const Record& r : *list) r->Dispose();
    list->clear();
  }
  successJoinRoom = false;
  refusedActors_.clear();
  typedPassword_.clear();
  onUpdatePlayerInfo.Clear();
  onChangeMasterClient.Clear();
  onResultChangeFromAudience.Clear();
  onUpdatePlayData.Clear();
}

void RoomManager::FinishRoom() {
  // The lists and roomInfo stay readable after the room is over. They go only with the Clear of
  // the next join.
  onUpdatePlayerInfo.Clear();
  onChangeMasterClient.Clear();
  if (receiving_) net().RemoveListener(this);
  receiving_ = false;
}

std::vector<services::RoomMember*> RoomManager::Members(const Records& list) const {
  std::vector<services::RoomMember*> out;
  for (const Record& r : list) out.push_back(r.get());
  return out;
}

void RoomManager::UpdateHistoryPlayers() const {
  services::Services::Record().UpdatePlayers(Members(players), Members(audiences));
}

void RoomManager::AddUpdatePlayersLog() const {
  std::vector<std::string> names;
  if (const engine::net::NetRoom* room = net().room()) {
    // Taken from the room's members and not from the roster, so someone who is refused or not yet
    // seated is logged too.
    for (const auto& member : room->members) names.push_back(member.nickname);
  }
  services::Services::Record().AddUpdatePlayers(names);
}

void RoomManager::UpdateClientPlayers() {
  Send("UpdatePlayerInfoToClientRPC", engine::net::CallTarget::Others, {WritePlayers()});
  onUpdatePlayerInfo.Raise();
  UpdateHistoryPlayers();
}

std::string RoomManager::ToJson() const {
  auto list = [](const Records& records) {
    std::vector<std::string> items;
    for (const Record& r : records) items.push_back(r->ToJson());
    return items;
  };
  JsonText json;
  json.Raw("roomInfo", roomInfo ? roomInfo->ToJson() : "null");
  json.RawList("players", list(players)).RawList("audiences", list(audiences));
  return json.Text();
}

// ---- the entering member's side ----

void RoomManager::NotifyBlock(std::int32_t blockResultInt) {
  const auto result = static_cast<BlockResult>(blockResultInt);
  if (result == BlockResult::ConfrictUserId) {
    LeaveRoom([](ResultCode) {
      services::Services::Server().LoadLevelInGame(std::string(kConflictMessage));
    });
    return;
  }
  if (result != BlockResult::Block && result != BlockResult::BlockedFrom) {
    // None and unknown numbers end up here, because a block notice without a reason has no message
    // to show.
    throw std::invalid_argument("blockResult=" + std::to_string(blockResultInt));
  }
  const engine::net::NetRoom* room = net().room();
  std::string ruleString;
  if (room != nullptr) {
    // The name and rule are copied before LeaveRoom, since the room may no longer exist when its
    // callback runs.
    blockedRoomNames.push_back(room->info.name);
    ruleString = Props::String(room->info.properties, RoomInfoRv::PROP_KEY_RULE).value_or("");
  }
  // Drops the resume data, so the client is not led back to the room that turned it away.
  services::Services::Record().ClearResumeData();
  const bool random = isRandomJoin;
  LeaveRoom([this, random, ruleString, result](ResultCode) {
    if (random) {
      ConnectToRoomRandomOnBlocked(ruleString);
      return;
    }
    services::Services::Server().LoadLevelInLobby(
        std::string(result == BlockResult::Block ? kBlockMessage : kBlockedFromMessage));
  });
}

void RoomManager::SuccessJoinRoomRPC(const std::string& resumeStr, const std::string&) {
  // A non-empty string means a game is already running. It is handed over and the round started
  // before SuccessJoinRoom sets up the room.
  if (!resumeStr.empty()) {
    hub().gameManager->SetResumeData(resumeStr);
    RPCManager::StartRound();
  }
  SuccessJoinRoom();
}

void RoomManager::AddPlayDataRPC(const engine::net::Bytes& playDatasBa) {
  BinaryReader reader(playDatasBa);
  const std::int32_t count = reader.ReadInt32();
  // The count comes from the network, so it is held to 0 to 99 before the loop trusts it.
  if (count < 0 || count > kPlayDatasMax) {
    throw DataError(DataError::Kind::OutOfRange, "playDatas count=" + std::to_string(count));
  }
  std::span<const std::uint8_t> rest(playDatasBa);
  // The records begin after the 4-byte count. Each pass reports how many bytes it used, and the
  // span is cut by that amount to reach the next one.
  rest = rest.subspan(reader.position());
  services::Records& records = services::Services::Record();
  for (std::int32_t i = 0; i < count; ++i) {
    std::size_t used = 0;
    auto record = records.ReadPlayData(rest, used);
    // Stopping at zero used bytes also keeps the loop from reading the same spot again. Records
    // added before this point stay.
    if (!record || used == 0) return;  // no round records here to read them with
    records.AddPlayData(*record, true);
    rest = rest.subspan(used);
  }
}

void RoomManager::UpdatePlayerInfoToClientRPC(const std::string& str) {
  ReadPlayers(str);
  onUpdatePlayerInfo.Raise();
  UpdateHistoryPlayers();
}

void RoomManager::OnMemberPropertiesChanged(const engine::net::MemberInfo& member,
                                            const engine::net::PropertyTable&) {
  const auto id = PlayerInfo::ParseUniqueId(member.nickname);
  PlayerInfo* record = id ? GetPlayerInfoOfUniqueId(*id) : nullptr;
  // A member without a roster record, such as one still waiting for admission, is ignored. Its
  // properties are read when it gets a record.
  if (record == nullptr) return;
  // The member's full table is applied, not just the changed keys.
  record->SetCustomProperties(member.properties);
  record->NotifyChange();
}

}  // namespace daifugo
