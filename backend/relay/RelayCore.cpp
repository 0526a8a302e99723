/*
 * Turns decoded client frames into changes of connections, lobbies and rooms, and into the
 * messages that report those changes. A frame enters through OnFrame, which charges the sender's
 * rate and hands the message to Dispatch, or through OnRoomFrame, which handles calls and voice
 * from seated connections without going through Dispatch. A connection starts awaiting its hello,
 * moves to OnMaster once admitted and to InRoom through EnterRoom; RemoveFromRoom brings it back
 * to OnMaster. The maps of connections, rooms and lobbies refer to one another by id and name,
 * while the seats hold raw pointers, so Forget and RemoveFromRoom must take those references down
 * before an object is destroyed. Room-list changes are only noted as they happen; Tick sends them
 * out later in batches.
 */
#include "RelayCore.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "RoomAdmission.h"
#include "wire/MessageDispatch.h"
#include "wire/OnlineTicket.h"
#include "wire/WireCodec.h"
#include "wire/WireLimits.h"

namespace daifugo::relay {

using namespace engine::net::wire;
using Stage = RelayConnection::Stage;

namespace {

constexpr const char* kProtocol = "UDP";

bool IsKnownRegion(const RelayConfig& config, const std::string& region) {
  return std::find(config.regions.begin(), config.regions.end(), region) != config.regions.end();
}

// All four settings must match exactly. The caller checks them before the ticket, so a client with
// wrong settings is told InvalidSettings even when its ticket is bad too.
bool HasAcceptableSettings(const RelayConfig& config, const HelloMsg& m) {
  return m.version == WireLimits::kProtocolVersion && m.appId == config.appId &&
         IsKnownRegion(config, m.region) && m.protocol == kProtocol;
}

// Every filter key present in the room with an equal value of the same type.
bool MatchesFilter(const PropertyTable& properties, const PropertyTable& filter) {
  // An empty filter runs no iteration and so matches any room; extra properties of the room that
  // the filter does not name are ignored.
  for (const auto& [key, value] : filter) {
    const auto it = properties.find(key);
    if (it == properties.end() || it->second != value) return false;
  }
  return true;
}

// maxPlayers must be equal, not merely large enough: a request for 4 players does not match a room
// made for 5. A hidden room is left out here, though OnJoinRoom still lets a client enter it by
// name.
bool IsRandomCandidate(const RelayRoom& room, const JoinRandomMsg& m) {
  return room.options.isOpen && room.options.isVisible && !room.IsFull() &&
         room.options.maxPlayers == m.maxPlayers &&
         MatchesFilter(room.options.properties, m.filter);
}

// Both ends of the range are accepted, so 0 and 1000 pass while -1 and 1001 are refused.
bool IsValidRoomOptions(const RoomOptions& options) {
  return options.maxPlayers >= 0 && options.maxPlayers <= 1000 &&
         IsValidPropertyTable(options.properties);
}

// Tells whether a change can alter what ListEntry shows. A property outside lobbyKeys does not
// appear in the list, so changing it need not wake the lobby's watchers.
bool TouchesListedKey(const RelayRoom& room, const PropertyTable& changes) {
  for (const auto& [key, value] : changes) {
    const auto& keys = room.options.lobbyKeys;
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return true;
  }
  return false;
}

std::string Describe(ConnId conn) {
  return "connection " + std::to_string(conn);
}

}  // namespace

// Keeps references to the config, outbox and log, so all three must outlive the core. There is at
// least one seat table even for a portCount of 0, which keeps seats_.size() - 1 in OnConnected
// from wrapping around.
RelayCore::RelayCore(const RelayConfig& config, RelayOutbox& outbox, RelayLog& log)
    : config_(config),
      outbox_(outbox),
      log_(log),
      random_(std::random_device{}()),
      seats_(std::max<std::size_t>(config.portCount, 1)) {}

void RelayCore::OnConnected(ConnId conn, Clock::time_point now, std::size_t port) {
  RelayConnection c;
  c.id = conn;
  // An index past the last port is clamped to the last one, because c.port later indexes seats_
  // without a check. With 2 ports, index 5 becomes 1.
  c.port = std::min(port, seats_.size() - 1);
  c.helloDeadline = now + std::chrono::milliseconds(config_.helloTimeoutMs);
  // Both buckets start full, so a client may send its whole burst right after connecting;
  // lastRefill starts at now so that the first refill does not count time since the clock's epoch.
  c.tokens = config_.messageBurst;
  c.lastRefill = now;
  c.voiceTokens = config_.voiceBurst;
  c.voiceRefill = now;
  connections_.emplace(conn, std::move(c));
}

void RelayCore::OnFrame(ConnId conn, std::span<const std::uint8_t> frame, Clock::time_point now) {
  RelayConnection* c = FindConnection(conn);
  if (c == nullptr) return;
  auto message = WireCodec::Decode(frame);
  if (!message) {
    log_.WarnLimited(Describe(conn) + " sent an undecodable frame of " +
                     std::to_string(frame.size()) + " bytes; closing it");
    CloseConnection(conn, DisconnectCause::ProtocolError);
    return;
  }
  auto* voice = std::get_if<SendVoiceMsg>(&*message);
  // Voice is taken out before TakeToken, so it does not use up the message budget. Voice sent
  // before the hello falls through on purpose: it costs a message token and Dispatch then closes
  // the connection.
  if (voice != nullptr && c->stage != Stage::AwaitingHello) return OnSendVoice(*c, *voice, now);
  if (!TakeToken(*c, now)) {
    // Dropping frames would silently break the room's order; the flooder is cut off instead.
    log_.WarnLimited(Describe(conn) + " exceeds the message rate; closing it");
    // CloseConnection erases the connection, so c dangles afterwards and the method must return at
    // once.
    CloseConnection(conn, DisconnectCause::ProtocolError);
    return;
  }
  Dispatch(*c, *message);
}

// The port is used as an unchecked index, so it must be below the number of seat tables.
bool RelayCore::IsSeated(std::size_t port, ConnId conn) const {
  return seats_[port].seats.contains(conn);
}

bool RelayCore::OnRoomFrame(std::size_t port, ConnId conn, std::span<const std::uint8_t> frame,
                            Clock::time_point now, RelayOutbox& out) {
  const auto seat = seats_[port].seats.find(conn);
  if (seat == seats_[port].seats.end()) return false;
  auto message = WireCodec::Decode(frame);
  // Returning false here sends the frame on to OnFrame, which decodes it again and closes the
  // connection. Closing changes rooms and lobbies, so it is not done on this path.
  if (!message) return false;
  RelayConnection& c = *seat->second.connection;
  const RelayRoom& room = *seat->second.room;
  if (auto* voice = std::get_if<SendVoiceMsg>(&*message)) {
    DeliverVoice(c, room, *voice, now, out);
    // Reports the frame as handled even when DeliverVoice dropped it for being over budget;
    // otherwise OnFrame would try the same voice frame a second time.
    return true;
  }
  auto* call = std::get_if<SendCallMsg>(&*message);
  // The order of the two tests matters: a frame that is not a call goes back without costing a
  // token, since OnFrame will charge it. A call over the rate also goes back untouched, and
  // OnFrame does the closing if there is still no token.
  if (call == nullptr || !TakeToken(c, now)) return false;
  DeliverCall(c, room, *call, out);
  return true;
}

void RelayCore::OnDisconnected(ConnId conn) {
  Forget(conn);
}

void RelayCore::Tick(Clock::time_point now) {
  // Batching keeps a busy lobby from sending every watcher one frame per change.
  if (now < nextListFlush_) return;
  // The interval also paces the hello check below. With 100 ms between passes, a connection whose
  // deadline has expired is closed on the first pass at or after that deadline, not at the exact
  // moment.
  nextListFlush_ = now + std::chrono::milliseconds(config_.listIntervalMs);
  // The ids are gathered first because CloseConnection erases from connections_, which would
  // invalidate the iterator of the loop over it. Closing comes before the lobby loop for a similar
  // reason: Forget may erase a lobby.
  std::vector<ConnId> late;
  for (const auto& [id, c] : connections_) {
    if (c.stage == Stage::AwaitingHello && now >= c.helloDeadline) late.push_back(id);
  }
  for (ConnId id : late) CloseConnection(id, DisconnectCause::ProtocolError);
  for (auto& [name, lobby] : lobbies_) FlushLobby(lobby);
}

namespace {

// Refills a token bucket to `now` and takes one token when there is one.
bool TakeFromBucket(double& tokens, Clock::time_point& refill, Clock::time_point now,
                    double perSecond, double burst) {
  const double elapsed = std::chrono::duration<double>(now - refill).count();
  // The refill time moves forward even when no token is granted; nothing is lost, as the fraction
  // earned stays in tokens. At 200 per second, 2 ms adds 0.4, so an empty bucket refuses a frame
  // then and grants one 3 ms later. The cap limits saved-up time: with a burst of 1000, an empty
  // bucket is full after 5 s and gains nothing more.
  refill = now;
  tokens = std::min(burst, tokens + elapsed * perSecond);
  if (tokens < 1.0) return false;
  tokens -= 1.0;
  return true;
}

}  // namespace

bool RelayCore::TakeToken(RelayConnection& c, Clock::time_point now) {
  return TakeFromBucket(c.tokens, c.lastRefill, now, config_.messagesPerSecond,
                        config_.messageBurst);
}

bool RelayCore::TakeVoiceToken(RelayConnection& c, Clock::time_point now) {
  return TakeFromBucket(c.voiceTokens, c.voiceRefill, now, config_.voiceFramesPerSecond,
                        config_.voiceBurst);
}

// A handler may close the connection and so destroy c, therefore nothing here touches c after a
// handler has run. The message is passed as mutable so that handlers can move its strings and
// tables out instead of copying them.
void RelayCore::Dispatch(RelayConnection& c, Msg& message) {
  if (c.stage == Stage::AwaitingHello && !std::holds_alternative<HelloMsg>(message)) {
    log_.WarnLimited(Describe(c.id) + " spoke before its hello; closing it");
    CloseConnection(c.id, DisconnectCause::ProtocolError);
    return;
  }
  DispatchReceived<ClientMessage>(
      message,
      MessageHandlers{
          [&](HelloMsg& m) { OnHello(c, m); },
          [&](JoinLobbyMsg& m) { OnJoinLobby(c, m); },
          [&](CreateRoomMsg& m) { OnCreateRoom(c, m); },
          [&](JoinRoomMsg& m) { OnJoinRoom(c, m); },
          [&](JoinRandomMsg& m) { OnJoinRandom(c, m); },
          [&](LeaveRoomMsg&) { OnLeaveRoom(c); },
          [&](SetRoomPropertiesMsg& m) { OnSetRoomProperties(c, m); },
          [&](SetMemberPropertiesMsg& m) { OnSetMemberProperties(c, m); },
          [&](SetRoomFlagsMsg& m) { OnSetRoomFlags(c, m); },
          [&](SendCallMsg& m) { OnSendCall(c, m); },
          [&](SetSceneMsg& m) { OnSetScene(c, m); },
          [&](CloseMemberMsg& m) { OnCloseMember(c, m); },
          [&](SendVoiceMsg&) {
            // Reached only before the hello, which the check above has already refused.
          },
      },
      [&](const auto&) {
        // A relay-to-client message sent by a client: a broken or hostile peer.
        log_.WarnLimited(Describe(c.id) + " sent a relay message; closing it");
        CloseConnection(c.id, DisconnectCause::ProtocolError);
      });
}

// Each step that refuses ends the connection with its own cause, and nothing is stored until all
// of them have passed. A second hello on an admitted connection is a protocol error.
void RelayCore::OnHello(RelayConnection& c, HelloMsg& m) {
  if (c.stage != Stage::AwaitingHello) {
    CloseConnection(c.id, DisconnectCause::ProtocolError);
    return;
  }
  if (!HasAcceptableSettings(config_, m)) {
    log_.Debug(Describe(c.id) + " has wrong settings");
    CloseConnection(c.id, DisconnectCause::InvalidSettings);
    return;
  }
  const auto userId = OnlineTicket::Verify(m.ticket, config_.secret);
  if (!userId || *userId != m.nickname) {
    log_.WarnLimited(Describe(c.id) + " presented no valid ticket for its nickname");
    CloseConnection(c.id, DisconnectCause::InvalidTicket);
    return;
  }
  // With maxUsers at 2000, the 2000th connection is admitted and the next refused. The count is
  // raised together with leaving AwaitingHello, and Forget lowers it for any connection past that
  // stage; the two must stay paired or the count drifts.
  if (admittedUsers_ >= config_.maxUsers) {
    CloseConnection(c.id, DisconnectCause::MaxUsersReached);
    return;
  }
  // A second connection of the same user is admitted beside the first: the room's master
  // sees both and turns the newcomer away, so a stale session is never taken over.
  ++admittedUsers_;
  c.stage = Stage::OnMaster;
  c.nickname = std::move(m.nickname);
  c.properties = std::move(m.properties);
  outbox_.Admitted(c.id);
  SendTo(c.id, WelcomeMsg{});
}

void RelayCore::OnJoinLobby(RelayConnection& c, const JoinLobbyMsg& m) {
  if (c.stage != Stage::OnMaster) return Fail(c, MessageType::JoinLobby, ErrorCode::InvalidState);
  LeaveLobby(c);  // first: leaving may delete a lobby, even the one asked for
  auto it = lobbies_.find(m.name);
  if (it == lobbies_.end()) {
    // Only creating a lobby is limited; an existing one can be joined even at the limit. After
    // this failure the client is in no lobby, since it has already left its former one.
    if (lobbies_.size() >= config_.maxLobbies) {
      return Fail(c, MessageType::JoinLobby, ErrorCode::LimitExceeded);
    }
    it = lobbies_.emplace(m.name, RelayLobby{m.name, {}, {}, {}}).first;
  }
  c.lobby = m.name;
  c.inLobby = true;
  // Being a watcher is what keeps an otherwise empty lobby alive, and it is why
  // lobbies_.at(c.lobby) finds its entry in OnCreateRoom and OnJoinRandom while inLobby is true.
  it->second.watchers.insert(c.id);
  SendTo(c.id, LobbyJoinedMsg{m.name});
  SendFullList(c, it->second);
}

void RelayCore::OnCreateRoom(RelayConnection& c, CreateRoomMsg& m) {
  if (c.stage != Stage::OnMaster || !c.inLobby) {
    return Fail(c, MessageType::CreateRoom, ErrorCode::InvalidState);
  }
  if (!IsValidRoomOptions(m.options)) {
    return Fail(c, MessageType::CreateRoom, ErrorCode::InvalidRequest);
  }
  RelayLobby& lobby = lobbies_.at(c.lobby);
  if (lobby.roomsByAge.size() >= config_.maxRoomsPerLobby) {
    return Fail(c, MessageType::CreateRoom, ErrorCode::LimitExceeded);
  }
  const std::string name = m.name.empty() ? NewRoomName() : m.name;
  // Names are unique across the whole relay, not per lobby, because rooms_ is a single map and a
  // join names only the room.
  if (rooms_.contains(name)) return Fail(c, MessageType::CreateRoom, ErrorCode::NameTaken);
  auto room = std::make_unique<RelayRoom>();
  room->name = name;
  room->lobby = c.lobby;
  room->createdSeq = nextRoomSeq_++;
  room->port = c.port;
  room->options = std::move(m.options);
  room->joinProof = std::move(m.proof);
  // The room must be in its lobby before EnterRoom runs. EnterRoom takes the creator out of the
  // lobby, and if the creator was the last watcher, a lobby still without rooms would be deleted.
  lobby.roomsByAge.emplace(room->createdSeq, name);
  RelayRoom& ref = *room;
  rooms_.emplace(name, std::move(room));
  EnterRoom(c, ref, true);
}

// Needs no lobby, only the OnMaster stage.
void RelayCore::OnJoinRoom(RelayConnection& c, const JoinRoomMsg& m) {
  if (c.stage != Stage::OnMaster) return Fail(c, MessageType::JoinRoom, ErrorCode::InvalidState);
  RelayRoom* room = FindRoom(m.name);
  if (room == nullptr) return Fail(c, MessageType::JoinRoom, ErrorCode::NotFound);
  if (!room->options.isOpen) return Fail(c, MessageType::JoinRoom, ErrorCode::Closed);
  if (room->IsFull()) return Fail(c, MessageType::JoinRoom, ErrorCode::Full);
  if (!RoomAdmission::Admits(*room, c.nickname, m.proof)) {
    log_.WarnLimited(Describe(c.id) + " (user " + c.nickname + ") may not enter room " +
                     room->name);
    return Fail(c, MessageType::JoinRoom, ErrorCode::NotAllowed);
  }
  // The port is compared last, so a client is sent to another port only for a room that would have
  // taken it. Its stage and the room stay unchanged, and no place is reserved.
  if (room->port != c.port) return MoveToRoomPort(c, *room);
  EnterRoom(c, *room, false);
}

// The port told to the client is the base port plus the room's index: with base 5056 and index 2
// it is 5058.
void RelayCore::MoveToRoomPort(RelayConnection& c, const RelayRoom& room) {
  log_.Debug(Describe(c.id) + " (user " + c.nickname + ") goes to port " +
             std::to_string(config_.port + room.port) + " for room " + room.name);
  SendTo(c.id, MoveToPortMsg{room.name, static_cast<std::uint32_t>(config_.port + room.port)});
}

void RelayCore::OnJoinRandom(RelayConnection& c, const JoinRandomMsg& m) {
  if (c.stage != Stage::OnMaster || !c.inLobby) {
    return Fail(c, MessageType::JoinRandom, ErrorCode::InvalidState);
  }
  const RelayLobby& lobby = lobbies_.at(c.lobby);
  // Takes the first room that fits, going through roomsByAge, which is keyed by the creation
  // number. An empty proof is given to Admits because the request names no room to prove anything
  // for. If the chosen room lives on another port, the search ends with a move rather than trying
  // the next room.
  for (const auto& [seq, name] : lobby.roomsByAge) {
    RelayRoom& room = *rooms_.at(name);
    if (IsRandomCandidate(room, m) && RoomAdmission::TakesRandomJoiners(room) &&
        RoomAdmission::Admits(room, c.nickname, {})) {
      if (room.port != c.port) return MoveToRoomPort(c, room);
      return EnterRoom(c, room, false);
    }
  }
  Fail(c, MessageType::JoinRandom, ErrorCode::NoMatch);
}

void RelayCore::OnLeaveRoom(RelayConnection& c) {
  if (c.stage != Stage::InRoom) return Fail(c, MessageType::LeaveRoom, ErrorCode::InvalidState);
  // The leaver is out of the member list before MemberLeft is sent, so it gets LeftRoom instead.
  // It is then in no lobby and must join one again before it can create a room or join a random
  // one.
  RemoveFromRoom(c);
  SendTo(c.id, LeftRoomMsg{});
}

void RelayCore::OnSetRoomProperties(RelayConnection& c, SetRoomPropertiesMsg& m) {
  RelayRoom* room = c.stage == Stage::InRoom ? FindRoom(c.room) : nullptr;
  if (room == nullptr) return Fail(c, MessageType::SetRoomProperties, ErrorCode::InvalidState);
  if (room->masterActor != c.actor) {
    // The room's description (its rule, host, allowed ids, openness) is the master's alone.
    log_.WarnLimited(Describe(c.id) + " (user " + c.nickname + ") tried to change room " +
                     room->name + "'s properties without being its master");
    return Fail(c, MessageType::SetRoomProperties, ErrorCode::NotMaster);
  }
  // The merge is done on a copy, so a result that breaks the limits leaves the room as it was. The
  // merged table is checked, not just the change, because small valid changes can add up to a
  // table that is too large.
  PropertyTable merged = room->options.properties;
  MergeProperties(merged, m.properties);
  if (!IsValidPropertyTable(merged)) {
    return Fail(c, MessageType::SetRoomProperties, ErrorCode::LimitExceeded);
  }
  room->options.properties = std::move(merged);
  // Must come before the next line, which moves m.properties away. Only the changed entries are
  // sent, and the sender receives them too.
  if (TouchesListedKey(*room, m.properties)) MarkListingChanged(*room);
  SendToRoom(*room, RoomPropertiesChangedMsg{c.actor, std::move(m.properties)});
}

void RelayCore::OnSetMemberProperties(RelayConnection& c, SetMemberPropertiesMsg& m) {
  // There is no stage check: a client outside a room may set its properties, and they reach others
  // when EnterRoom copies them into MemberJoined and RoomJoined.
  PropertyTable merged = c.properties;
  MergeProperties(merged, m.properties);
  if (!IsValidPropertyTable(merged)) {
    return Fail(c, MessageType::SetMemberProperties, ErrorCode::LimitExceeded);
  }
  c.properties = std::move(merged);
  RelayRoom* room = c.stage == Stage::InRoom ? FindRoom(c.room) : nullptr;
  if (room != nullptr) {
    SendToRoom(*room, MemberPropertiesChangedMsg{c.actor, std::move(m.properties)});
  }
}

void RelayCore::OnSetRoomFlags(RelayConnection& c, const SetRoomFlagsMsg& m) {
  RelayRoom* room = c.stage == Stage::InRoom ? FindRoom(c.room) : nullptr;
  if (room == nullptr) return Fail(c, MessageType::SetRoomFlags, ErrorCode::InvalidState);
  if (room->masterActor != c.actor) return Fail(c, MessageType::SetRoomFlags, ErrorCode::NotMaster);
  room->options.isOpen = m.isOpen;
  room->options.isVisible = m.isVisible;
  MarkListingChanged(*room);
  SendToRoom(*room, RoomFlagsChangedMsg{m.isOpen, m.isVisible});
}

void RelayCore::OnSendCall(RelayConnection& c, SendCallMsg& m) {
  RelayRoom* room = c.stage == Stage::InRoom ? FindRoom(c.room) : nullptr;
  if (room == nullptr) return Fail(c, MessageType::SendCall, ErrorCode::InvalidState);
  DeliverCall(c, *room, m, outbox_);
}

void RelayCore::DeliverCall(RelayConnection& c, const RelayRoom& room, SendCallMsg& m,
                            RelayOutbox& out) {
  // The receiver list is the port's reusable buffer, which avoids an allocation for each frame. It
  // may be used without the lock only because one thread at a time works on a port's seats; the
  // list is valid until the next delivery on that port.
  std::vector<ConnId>& to = seats_[c.port].to;
  to.clear();
  switch (m.target) {
    case CallTarget::All:
    case CallTarget::Others:
      for (const auto& member : room.members) {
        // All includes the sender, Others does not. With connections 7, 8 and 9 in the room and 8
        // sending, All reaches three and Others reaches 7 and 9.
        if (m.target == CallTarget::All || member.conn != c.id) to.push_back(member.conn);
      }
      break;
    case CallTarget::Master:
    case CallTarget::Actor: {
      const std::int32_t actor = m.target == CallTarget::Master ? room.masterActor : m.actor;
      // A receiver that has just left is not an error: the call simply has nobody to reach.
      if (const RelayMember* member = room.FindMember(actor)) to.push_back(member->conn);
      break;
    }
  }
  if (to.empty()) return;
  out.Send(to,
           WireCodec::Encode(CallDeliveredMsg{c.actor, std::move(m.method), std::move(m.args)}));
}

void RelayCore::OnSendVoice(RelayConnection& c, SendVoiceMsg& m, Clock::time_point now) {
  // Voice is best effort: a frame outside a room is simply dropped.
  const RelayRoom* room = c.stage == Stage::InRoom ? FindRoom(c.room) : nullptr;
  if (room != nullptr) DeliverVoice(c, *room, m, now, outbox_);
}

void RelayCore::DeliverVoice(RelayConnection& c, const RelayRoom& room, SendVoiceMsg& m,
                             Clock::time_point now, RelayOutbox& out) {
  // A frame beyond the budget is dropped as well.
  if (!TakeVoiceToken(c, now)) return;
  std::vector<ConnId>& to = seats_[c.port].to;
  to.clear();
  for (const auto& member : room.members) {
    if (member.conn != c.id) to.push_back(member.conn);
  }
  if (to.empty()) return;
  out.SendVoice(to, WireCodec::Encode(VoiceDeliveredMsg{c.actor, m.sequence, std::move(m.opus)}));
}

void RelayCore::OnSetScene(RelayConnection& c, const SetSceneMsg& m) {
  RelayRoom* room = c.stage == Stage::InRoom ? FindRoom(c.room) : nullptr;
  if (room == nullptr) return Fail(c, MessageType::SetScene, ErrorCode::InvalidState);
  if (room->masterActor != c.actor) return Fail(c, MessageType::SetScene, ErrorCode::NotMaster);
  room->scene = m.scene;
  // The master that set the scene is left out. Members who come later learn it from the scene
  // field of RoomJoined.
  SendToRoom(*room, SceneChangedMsg{m.scene}, c.id);
}

void RelayCore::OnCloseMember(RelayConnection& c, const CloseMemberMsg& m) {
  RelayRoom* room = c.stage == Stage::InRoom ? FindRoom(c.room) : nullptr;
  if (room == nullptr) return Fail(c, MessageType::CloseMember, ErrorCode::InvalidState);
  if (room->masterActor != c.actor) return Fail(c, MessageType::CloseMember, ErrorCode::NotMaster);
  const RelayMember* target = room->FindMember(m.actor);
  // The master cannot close itself this way and is told NotFound, as for an unknown actor.
  if (target == nullptr || m.actor == c.actor) {
    return Fail(c, MessageType::CloseMember, ErrorCode::NotFound);
  }
  CloseConnection(target->conn, DisconnectCause::ClosedByMaster);
}

void RelayCore::Fail(RelayConnection& c, MessageType request, ErrorCode code) {
  SendTo(c.id, RequestFailedMsg{request, code});
}

// The id is passed by value, so it stays valid although callers often take it from the very
// connection that Forget erases. The room's remaining members learn of the loss through
// RemoveFromRoom.
void RelayCore::CloseConnection(ConnId conn, DisconnectCause cause) {
  outbox_.Close(conn, cause);
  Forget(conn);
}

// May run twice for one connection, first when the relay closes it and again when the transport
// reports it gone; the second call finds nothing and returns. The entry is erased last, since the
// steps before it still read it.
void RelayCore::Forget(ConnId conn) {
  RelayConnection* c = FindConnection(conn);
  if (c == nullptr) return;
  if (c->stage == Stage::InRoom) RemoveFromRoom(*c);
  LeaveLobby(*c);
  if (c->stage != Stage::AwaitingHello) --admittedUsers_;
  connections_.erase(conn);
}

void RelayCore::EnterRoom(RelayConnection& c, RelayRoom& room, bool created) {
  LeaveLobby(c);
  const std::int32_t actor = room.nextActor++;
  MemberInfo info{actor, c.nickname, c.properties};
  // Sent before the newcomer is added to the members, so only those already inside receive it. The
  // newcomer gets the complete member list, itself included, in RoomJoined.
  SendToRoom(room, MemberJoinedMsg{info});
  room.members.push_back({actor, c.id});
  RoomAdmission::Remember(room, c.nickname);
  if (created) room.masterActor = actor;
  c.stage = Stage::InRoom;
  c.room = room.name;
  c.actor = actor;
  // The seat keeps raw pointers. They hold because neither map moves its values when others come
  // or go, and because RemoveFromRoom erases the seat before the connection or the room is
  // destroyed.
  seats_[c.port].seats[c.id] = {&c, &room};

  RoomJoinedMsg joined;
  joined.created = created;
  joined.localActor = actor;
  joined.room = {room.name,
                 room.options.maxPlayers,
                 room.options.isOpen,
                 room.options.isVisible,
                 room.options.properties,
                 room.options.lobbyKeys,
                 room.scene,
                 room.masterActor};
  for (const auto& member : room.members) {
    const RelayConnection& mc = connections_.at(member.conn);
    joined.members.push_back({member.actor, mc.nickname, mc.properties});
  }
  SendTo(c.id, joined);
  MarkListingChanged(room);
}

void RelayCore::RemoveFromRoom(RelayConnection& c) {
  RelayRoom* room = FindRoom(c.room);
  seats_[c.port].seats.erase(c.id);
  c.stage = Stage::OnMaster;
  c.room.clear();
  const std::int32_t actor = std::exchange(c.actor, 0);
  if (room == nullptr) return;
  std::erase_if(room->members, [actor](const RelayMember& m) { return m.actor == actor; });
  // Marked before the room may be deleted: the lobby notes the name, and FlushLobby, finding no
  // such room, reports it as removed.
  MarkListingChanged(*room);
  if (room->members.empty()) {
    auto lobby = lobbies_.find(room->lobby);
    if (lobby != lobbies_.end()) lobby->second.roomsByAge.erase(room->createdSeq);
    rooms_.erase(room->name);  // `room` is gone from here on
    if (lobby != lobbies_.end()) RemoveLobbyIfUnused(lobby);
    return;
  }
  // Actor numbers only grow within a room, so the smallest one left belongs to the member who has
  // been inside longest. If master 2 leaves 5 and 7 behind, 5 takes over. MemberLeft carries the
  // master's number even when it did not change.
  if (room->masterActor == actor) {
    room->masterActor = std::min_element(room->members.begin(), room->members.end(),
                                         [](const RelayMember& a, const RelayMember& b) {
                                           return a.actor < b.actor;
                                         })
                            ->actor;
  }
  SendToRoom(*room, MemberLeftMsg{actor, room->masterActor});
}

void RelayCore::LeaveLobby(RelayConnection& c) {
  if (!c.inLobby) return;
  c.inLobby = false;
  auto it = lobbies_.find(c.lobby);
  if (it == lobbies_.end()) return;
  it->second.watchers.erase(c.id);
  RemoveLobbyIfUnused(it);
}

// May erase the entry, so the caller must not use the iterator afterwards. A lobby lives as long
// as it has a watcher or a room.
void RelayCore::RemoveLobbyIfUnused(LobbyMap::iterator lobby) {
  if (lobby->second.watchers.empty() && lobby->second.roomsByAge.empty()) lobbies_.erase(lobby);
}

void RelayCore::MarkListingChanged(const RelayRoom& room) {
  auto it = lobbies_.find(room.lobby);
  // Without watchers nothing is noted, as a client that joins later is sent the full list anyway.
  if (it != lobbies_.end() && !it->second.watchers.empty()) {
    it->second.dirtyRooms.insert(room.name);
  }
}

RoomListEntry RelayCore::ListEntry(const RelayRoom& room) const {
  RoomListEntry entry;
  entry.name = room.name;
  entry.playerCount = static_cast<std::int32_t>(room.members.size());
  entry.maxPlayers = room.options.maxPlayers;
  entry.isOpen = room.options.isOpen;
  entry.isVisible = room.options.isVisible;
  for (const auto& key : room.options.lobbyKeys) {
    // A listed key that the room has no property for is skipped, so the entry carries only values
    // that exist.
    const auto it = room.options.properties.find(key);
    if (it != room.options.properties.end()) entry.properties.emplace(key, it->second);
  }
  return entry;
}

void RelayCore::SendFullList(RelayConnection& c, const RelayLobby& lobby) {
  RoomListMsg chunk;
  chunk.complete = true;
  auto flush = [&](bool more) {
    chunk.more = more;
    SendTo(c.id, chunk);
    chunk.entries.clear();
  };
  for (const auto& [seq, name] : lobby.roomsByAge) {
    const RelayRoom& room = *rooms_.at(name);
    if (!room.options.isVisible) continue;
    // A full chunk is sent only once another entry is waiting, so the last message is the one with
    // more set to false. If a chunk held 50, 120 rooms would go out as 50, 50 and 20, and 100
    // rooms as 50 and 50 with no empty message after them.
    if (chunk.entries.size() == WireLimits::kMaxRoomListChunk) flush(true);
    chunk.entries.push_back(ListEntry(room));
  }
  flush(false);  // an empty lobby still gets its (empty) first list
}

void RelayCore::FlushLobby(RelayLobby& lobby) {
  if (lobby.dirtyRooms.empty()) return;
  const std::vector<ConnId> to(lobby.watchers.begin(), lobby.watchers.end());
  RoomListMsg chunk;
  auto flush = [&](bool more) {
    chunk.more = more;
    outbox_.Send(to, WireCodec::Encode(chunk));
    chunk.entries.clear();
  };
  for (const auto& name : lobby.dirtyRooms) {
    if (chunk.entries.size() == WireLimits::kMaxRoomListChunk) flush(true);
    // The room is looked up now, not when it was marked, so several changes within one interval
    // collapse into its present state. A room that was hidden is reported just like one that was
    // deleted.
    const RelayRoom* room = FindRoom(name);
    if (room != nullptr && room->options.isVisible) {
      chunk.entries.push_back(ListEntry(*room));
    } else {
      RoomListEntry removed;
      removed.name = name;
      removed.removed = true;
      chunk.entries.push_back(std::move(removed));
    }
  }
  lobby.dirtyRooms.clear();
  if (!to.empty()) flush(false);
}

std::string RelayCore::NewRoomName() {
  for (;;) {
    // Sixteen hex digits of a 64-bit number plus the closing zero. Smaller numbers are padded, so
    // 255 gives fourteen zeros and then ff. A name already in use is drawn again.
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(random_()));
    if (!rooms_.contains(name)) return name;
  }
}

void RelayCore::SendTo(ConnId conn, const Msg& message) {
  const ConnId to[] = {conn};
  outbox_.Send(to, WireCodec::Encode(message));
}

// The message is encoded once for all receivers. The default of 0 for except leaves nobody out as
// long as no member's connection has the id 0.
void RelayCore::SendToRoom(const RelayRoom& room, const Msg& message, ConnId except) {
  std::vector<ConnId> to;
  to.reserve(room.members.size());
  for (const auto& m : room.members) {
    if (m.conn != except) to.push_back(m.conn);
  }
  if (!to.empty()) outbox_.Send(to, WireCodec::Encode(message));
}

RelayConnection* RelayCore::FindConnection(ConnId conn) {
  const auto it = connections_.find(conn);
  return it == connections_.end() ? nullptr : &it->second;
}

// The pointer stays valid while other rooms are added or removed, until this room itself is erased
// in RemoveFromRoom.
RelayRoom* RelayCore::FindRoom(const std::string& name) {
  const auto it = rooms_.find(name);
  return it == rooms_.end() ? nullptr : it->second.get();
}

}  // namespace daifugo::relay
