/*
 * Runs one client's session with a relay over ENet, or answers itself in offline mode. A request
 * checks state_, changes it and sends a message; offline it queues the reply instead. Service
 * drives the rest: PollNetwork decodes frames into incoming_, DeliverQueued hands them to the
 * On... handlers, which update the session and tell the listeners, and a pending disconnect is
 * reported last. A scene change sets paused_, which holds the queue until NotifySceneLoaded.
 */
#include "engine/net/NetClient.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "engine/net/NetLog.h"
#include "wire/MessageDispatch.h"
#include "wire/WireCodec.h"
#include "wire/WireLimits.h"

namespace engine::net {

using namespace wire;

namespace {

// Not 0, because localActor_ uses 0 for being in no room.
constexpr std::int32_t kOfflineActor = 1;
// Messages waiting while delivery is paused; a relay that floods a paused client is cut off
// rather than allowed to grow the queue without end.
constexpr std::size_t kMaxQueuedMessages = 100000;

bool InitialiseEnet() {
  static std::once_flag once;
  static bool ok = false;
  // Threads arriving together wait for the one attempt, and its result sticks: a failure is not
  // retried.
  std::call_once(once, [] {
    ok = enet_initialize() == 0;
    if (ok) std::atexit(enet_deinitialize);
  });
  return ok;
}

// The relay's port for this user: stable, and spread evenly over the relay's ports.
std::uint16_t PortFor(const NetSettings& settings, std::string_view nickname) {
  // Also keeps a portCount of 0 away from the modulo below.
  if (settings.portCount <= 1) return settings.port;
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : nickname) hash = (hash ^ c) * 16777619u;
  // With port 5000 and portCount 4, a hash of 10 gives 5000 + 10 % 4 = 5002.
  return static_cast<std::uint16_t>(settings.port + hash % settings.portCount);
}

// A port the relay may send this client to: one of its own ports.
bool IsRelayPort(const NetSettings& settings, std::uint32_t port) {
  // A count of 0 is taken as 1, in line with PortFor, so the base port passes. With port 5000 and
  // count 4, 5000 to 5003 pass and 5004 does not.
  const std::uint32_t count = std::max<std::uint32_t>(settings.portCount, 1);
  return port >= settings.port && port < settings.port + count;
}

bool IsValidTarget(CallTarget target) {
  // An enum variable can hold a number outside its named values, so the target is compared with
  // each one it may be.
  return target == CallTarget::All || target == CallTarget::Others ||
         target == CallTarget::Master || target == CallTarget::Actor;
}

bool IsValidCall(std::string_view method, const CallArgs& args) {
  if (method.empty() || method.size() > WireLimits::kMaxNameLength) return false;
  if (args.size() > WireLimits::kMaxCallArgs) return false;
  return true;
}

}  // namespace

NetClient::NetClient() = default;

NetClient::~NetClient() {
  // The notice goes out at once and no reply is awaited, as no Service call will follow. Listeners
  // are not told.
  if (peer_ != nullptr)
    enet_peer_disconnect_now(peer_, static_cast<std::uint32_t>(DisconnectCause::Requested));
  Teardown();
}

void NetClient::AddListener(NetListener* listener) {
  // Held once however often it is added, so one RemoveListener is enough. The pointer is not
  // owned; a listener must be removed before it is destroyed.
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void NetClient::RemoveListener(NetListener* listener) {
  std::erase(listeners_, listener);
}

// Calls f on each listener that was registered at the start and still is when its turn comes.
template <class F>
void NetClient::Notify(F&& f) {
  // A listener may add or remove listeners while it is notified.
  const std::vector<NetListener*> snapshot = listeners_;
  for (NetListener* listener : snapshot) {
    // Looked up in the live list, because an earlier listener may have removed this one and
    // destroyed it. A listener added meanwhile waits for the next notification.
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) f(*listener);
  }
}

bool NetClient::IsConnected() const {
  switch (state_) {
    case ClientState::Disconnected:
    case ClientState::Connecting:
    case ClientState::Authenticating:
    case ClientState::Disconnecting:
      return false;
    // Joining and leaving states count as connected, and so does a state added later unless it is
    // listed above.
    default:
      return true;
  }
}

bool NetClient::IsMasterClient() const {
  // The test for 0 keeps a client without an actor number from passing as master.
  return room_ && localActor_ != 0 && room_->info.masterActor == localActor_;
}

bool NetClient::IsFromMaster(std::int32_t sender) const {
  return room_ && sender != 0 && room_->info.masterActor == sender;
}

// The pointer leads into room_->members, so a member joining or leaving, or the room's end, makes
// it invalid. Copy the member to keep it.
const MemberInfo* NetClient::FindMember(std::int32_t actor) const {
  if (!room_) return nullptr;
  for (const auto& m : room_->members) {
    if (m.actor == actor) return &m;
  }
  return nullptr;
}

MemberInfo* NetClient::FindMemberMutable(std::int32_t actor) {
  return const_cast<MemberInfo*>(FindMember(actor));
}

const MemberInfo* NetClient::MasterClient() const {
  return room_ ? FindMember(room_->info.masterActor) : nullptr;
}

bool NetClient::CanRequestRoom() const {
  return state_ == ClientState::ConnectedToMaster || state_ == ClientState::InLobby;
}

// ----- requests -----------------------------------------------------------------------------

void NetClient::SetOfflineMode(bool offline) {
  // Setting the current mode again leaves a running session alone.
  if (offline == offline_) return;
  if (state_ != ClientState::Disconnected) {
    // Switching modes ends whatever session there was, quietly: it is the app's own doing.
    if (peer_ != nullptr)
      enet_peer_disconnect_now(peer_, static_cast<std::uint32_t>(DisconnectCause::Requested));
    Teardown();
    incoming_.clear();
    room_.reset();
    inLobby_ = false;
    state_ = ClientState::Disconnected;
  }
  offline_ = offline;
  paused_ = false;
  if (offline_) {
    // Going offline needs no Connect: the queued welcome leads to ConnectedToMaster at the next
    // Service.
    state_ = ClientState::Authenticating;
    Enqueue(WelcomeMsg{});
  }
}

bool NetClient::Connect() {
  // After Disconnect this still refuses until Service has reported the end and set the state back
  // to Disconnected.
  if (state_ != ClientState::Disconnected) return false;
  lastCause_ = DisconnectCause::None;
  pendingDisconnect_.reset();
  paused_ = false;
  if (offline_) {
    state_ = ClientState::Authenticating;
    Enqueue(WelcomeMsg{});
    return true;
  }
  if (!InitialiseEnet()) {
    NetLog::Write(NetLogLevel::Warning, "ENet could not be initialised");
    return false;
  }
  // No bind address and a single peer make this a client-only host; the two zeros leave bandwidth
  // unlimited.
  host_ = enet_host_create(nullptr, 1, WireLimits::kChannelCount, 0, 0);
  if (host_ == nullptr) {
    NetLog::Write(NetLogLevel::Warning, "could not open a client socket");
    return false;
  }
  // Limits what ENet buffers from the relay: one packet's size, and four such packets waiting in
  // total.
  host_->maximumPacketSize = WireLimits::kMaxPacketBytes;
  host_->maximumWaitingData = 4 * WireLimits::kMaxPacketBytes;
  // A join left over from an earlier session would make OnWelcome enter a room instead of
  // reporting the connection.
  rejoin_.reset();
  if (!ConnectTo(PortFor(settings_, nickname_))) {
    // ConnectTo sets Connecting only on success, so after a failure the state is still
    // Disconnected and Connect can be tried again.
    Teardown();
    return false;
  }
  return true;
}

bool NetClient::ConnectTo(std::uint16_t port) {
  ENetAddress address{};
  if (enet_address_set_host(&address, settings_.host.c_str()) != 0) {
    NetLog::Write(NetLogLevel::Warning, "cannot resolve relay host " + settings_.host);
    return false;
  }
  address.port = port;
  // The relay forgets a connection it is told is gone; this host has room for one.
  if (peer_ != nullptr) {
    // Frees the host's single peer slot at once and raises no disconnect event; without it the
    // connect below would find no slot.
    enet_peer_disconnect_now(peer_, static_cast<std::uint32_t>(DisconnectCause::Requested));
  }
  peer_ = enet_host_connect(host_, &address, WireLimits::kChannelCount, 0);
  if (peer_ == nullptr) return false;
  const std::uint32_t timeout = settings_.timeoutMs;
  // The minimum may not exceed the maximum, hence the min: a timeoutMs of 10000 gives 5000 and
  // 10000, while 3000 gives 3000 twice. The 0 selects ENet's default retry limit.
  enet_peer_timeout(peer_, 0, std::min<std::uint32_t>(timeout, 5000), timeout);
  // Cleared for each new connection: Disconnect and HandleEvent use it to tell an unfinished
  // handshake from a live link.
  everConnected_ = false;
  state_ = ClientState::Connecting;
  return true;
}

void NetClient::Disconnect() {
  switch (state_) {
    case ClientState::Disconnected:
    case ClientState::Disconnecting:
      return;
    default:
      break;
  }
  if (offline_) {
    // Queued ahead of the pending disconnect, so listeners hear OnLeftRoom before OnDisconnected,
    // unless delivery is paused.
    if (room_) Enqueue(LeftRoomMsg{});
    state_ = ClientState::Disconnecting;
    pendingDisconnect_ = DisconnectCause::Requested;
    return;
  }
  if (peer_ != nullptr && everConnected_) {
    // An orderly close: the session ends when ENet raises its disconnect event, on the relay's
    // acknowledgement or a timeout. Until then the host must stay and Service must keep running.
    enet_peer_disconnect(peer_, static_cast<std::uint32_t>(DisconnectCause::Requested));
    enet_host_flush(host_);
    state_ = ClientState::Disconnecting;
    return;
  }
  // Still handshaking: nothing to say goodbye to.
  if (peer_ != nullptr) enet_peer_reset(peer_);
  Teardown();
  state_ = ClientState::Disconnecting;
  // Resetting a peer raises no event, so the cause is stored here for Service to report.
  pendingDisconnect_ = DisconnectCause::Requested;
}

bool NetClient::JoinLobby(std::string_view name) {
  if (!CanRequestRoom() || name.size() > WireLimits::kMaxNameLength) return false;
  state_ = ClientState::JoiningLobby;
  if (offline_) {
    Enqueue(LobbyJoinedMsg{std::string(name)});
    // Must follow the lobby message, because OnRoomList ignores lists until inLobby_ is set.
    Enqueue(RoomListMsg{true, false, {}});
    return true;
  }
  return Send(JoinLobbyMsg{std::string(name)});
}

bool NetClient::CreateRoom(std::string_view name, const RoomOptions& options,
                           std::string_view proof) {
  if (!CanRequestRoom() || name.size() > WireLimits::kMaxNameLength ||
      proof.size() > WireLimits::kMaxProofLength || !IsValidPropertyTable(options.properties)) {
    return false;
  }
  state_ = ClientState::JoiningRoom;
  if (offline_) {
    Enqueue(OfflineRoom(name.empty() ? "offline" : name, options, true));
    return true;
  }
  // Remembered so that a refused move to another port is reported under the request the app made.
  roomRequest_ = MessageType::CreateRoom;
  return Send(CreateRoomMsg{std::string(name), options, std::string(proof)});
}

bool NetClient::JoinRoom(std::string_view name, std::string_view proof) {
  if (!CanRequestRoom() || name.empty() || name.size() > WireLimits::kMaxNameLength ||
      proof.size() > WireLimits::kMaxProofLength) {
    return false;
  }
  state_ = ClientState::JoiningRoom;
  if (offline_) {
    Enqueue(OfflineRoom(name, RoomOptions{}, false));
    return true;
  }
  roomRequest_ = MessageType::JoinRoom;
  // Kept because OnMoveToPort has to present the proof again.
  joinProof_ = proof;
  return Send(JoinRoomMsg{std::string(name), std::string(proof)});
}

bool NetClient::JoinRandomRoom(const PropertyTable& filter, std::int32_t maxPlayers) {
  if (!CanRequestRoom() || !IsValidPropertyTable(filter)) return false;
  state_ = ClientState::JoiningRoom;
  if (offline_) {
    RoomOptions options;
    options.maxPlayers = maxPlayers;
    options.properties = filter;
    // Offline a random join does not fail for lack of a match: it makes a room whose properties
    // are the filter itself.
    Enqueue(OfflineRoom("offline", options, true));
    return true;
  }
  roomRequest_ = MessageType::JoinRandom;
  // A proof from an earlier JoinRoom must not travel with this join if it is sent on to another
  // port.
  joinProof_.clear();
  return Send(JoinRandomMsg{maxPlayers, filter});
}

bool NetClient::LeaveRoom() {
  if (!InRoom()) return false;
  state_ = ClientState::LeavingRoom;
  if (offline_) {
    Enqueue(LeftRoomMsg{});
    return true;
  }
  return Send(LeaveRoomMsg{});
}

bool NetClient::SetRoomProperties(const PropertyTable& changes) {
  if (!InRoom() || !IsMasterClient()) return false;
  // Checks the table as it would be after the change, since that whole must be valid. room_ itself
  // is untouched until the announcement comes back through the queue.
  PropertyTable merged = room_->info.properties;
  MergeProperties(merged, changes);
  if (!IsValidPropertyTable(merged)) return false;
  if (offline_) {
    Enqueue(RoomPropertiesChangedMsg{localActor_, changes});
    return true;
  }
  return Send(SetRoomPropertiesMsg{changes});
}

bool NetClient::SetLocalProperties(const PropertyTable& changes) {
  PropertyTable merged = localProperties_;
  MergeProperties(merged, changes);
  if (!IsValidPropertyTable(merged)) return false;
  // Stored even outside a room, so that the next hello or offline room carries them.
  localProperties_ = std::move(merged);
  if (InRoom()) {
    // The member's copy changes when the relay's announcement comes back, in room order.
    if (offline_) {
      Enqueue(MemberPropertiesChangedMsg{localActor_, changes});
      return true;
    }
    return Send(SetMemberPropertiesMsg{changes});
  }
  // Before the handshake they travel with the hello; after it they go on their own.
  if (!offline_ && peer_ != nullptr && everConnected_) return Send(SetMemberPropertiesMsg{changes});
  return true;
}

bool NetClient::SetRoomFlags(bool isOpen, bool isVisible) {
  if (!InRoom() || !IsMasterClient()) return false;
  if (offline_) {
    Enqueue(RoomFlagsChangedMsg{isOpen, isVisible});
    return true;
  }
  return Send(SetRoomFlagsMsg{isOpen, isVisible});
}

bool NetClient::Call(std::string_view method, CallTarget target, const CallArgs& args,
                     std::int32_t actor) {
  if (!InRoom() || !IsValidTarget(target) || !IsValidCall(method, args)) return false;
  if (offline_) {
    // The user is the room's only member and its master.
    const bool reachesSelf = target == CallTarget::All || target == CallTarget::Master ||
                             (target == CallTarget::Actor && actor == localActor_);
    // With target Others nothing is queued, yet the call counts as accepted. Queueing, rather than
    // notifying here, means no listener runs inside Call.
    if (reachesSelf) Enqueue(CallDeliveredMsg{localActor_, std::string(method), args});
    return true;
  }
  return Send(SendCallMsg{target, actor, std::string(method), args});
}

bool NetClient::CloseConnection(std::int32_t actor) {
  // Offline there is nobody else to close, and leaving oneself goes through LeaveRoom.
  if (!InRoom() || offline_ || actor == localActor_) return false;
  return Send(CloseMemberMsg{actor});
}

bool NetClient::LoadScene(std::string_view scene) {
  if (!InRoom() || !IsMasterClient() || scene.empty() ||
      scene.size() > WireLimits::kMaxNameLength) {
    return false;
  }
  // Sent first, so that if it cannot go out the master does not load a scene the others never hear
  // of.
  if (!offline_ && !Send(SetSceneMsg{std::string(scene)})) return false;
  // The master loads through the same notification as everybody else, in queue order.
  Enqueue(SceneChangedMsg{std::string(scene)});
  return true;
}

void NetClient::NotifySceneLoaded() {
  // Delivery resumes at the next Service, not inside this call. Each OnLoadScene needs this
  // answer, or the queue stays held and can grow to the limit that drops the connection.
  paused_ = false;
}

bool NetClient::Send(const Message& message) {
  // ENet keeps reliable packets in order within a channel, so the relay gets requests in the order
  // they were made.
  return SendOn(message, WireLimits::kControlChannel, ENET_PACKET_FLAG_RELIABLE);
}

bool NetClient::SendVoice(std::uint32_t sequence, std::span<const std::uint8_t> opus) {
  if (offline_ || !InRoom() || opus.empty() || opus.size() > WireLimits::kMaxVoiceFrameBytes) {
    return false;
  }
  // A lost frame is not sent again and a late one may arrive out of order; the sequence number
  // travels along to show it.
  return SendOn(SendVoiceMsg{sequence, Bytes(opus.begin(), opus.end())}, WireLimits::kVoiceChannel,
                ENET_PACKET_FLAG_UNSEQUENCED);
}

bool NetClient::SendOn(const Message& message, std::uint8_t channel, std::uint32_t flags) {
  if (peer_ == nullptr || host_ == nullptr) return false;
  const Bytes frame = WireCodec::Encode(message);
  if (frame.size() > WireLimits::kMaxPacketBytes) {
    NetLog::Write(NetLogLevel::Warning, "message too large for one packet; not sent");
    return false;
  }
  ENetPacket* packet = enet_packet_create(frame.data(), frame.size(), flags);
  if (packet == nullptr || enet_peer_send(peer_, channel, packet) != 0) {
    // ENet takes over the packet only when the send succeeds; after a failure it is still ours to
    // destroy.
    if (packet != nullptr) enet_packet_destroy(packet);
    return false;
  }
  // Puts the packet on the wire now instead of at the next Service.
  enet_host_flush(host_);
  return true;
}

// ----- the pump -----------------------------------------------------------------------------

void NetClient::Service() {
  // Polling first lets messages read now be delivered in the same call.
  PollNetwork();
  DeliverQueued();
  // A paused queue cannot drain, so the loss is then reported anyway and the waiting messages are
  // dropped. Otherwise it would hang on a NotifySceneLoaded that may never come.
  if (pendingDisconnect_ && (incoming_.empty() || paused_)) {
    const DisconnectCause cause = *pendingDisconnect_;
    // All session state is reset before the notification, so a listener can call Connect from
    // OnDisconnected: the state allows it and no old cause is left to end the new session.
    pendingDisconnect_.reset();
    incoming_.clear();
    room_.reset();
    inLobby_ = false;
    localActor_ = 0;
    paused_ = false;
    lastCause_ = cause;
    state_ = ClientState::Disconnected;
    Notify([cause](NetListener& l) { l.OnDisconnected(cause); });
  }
}

void NetClient::PollNetwork() {
  if (host_ == nullptr) return;
  // One service call sends, reads what the socket holds and acknowledges it; the events it
  // queued beyond the first are taken without reading the socket again. What arrives later
  // waits for the next Service().
  ENetEvent event;
  // The timeout of 0 makes this return without waiting for traffic.
  int result = enet_host_service(host_, &event, 0);
  while (result > 0) {
    if (!HandleEvent(event)) return;  // the host is gone
    result = enet_host_check_events(host_, &event);
  }
  if (result < 0) NetLog::Write(NetLogLevel::Warning, "could not read from the relay's socket");
}

bool NetClient::HandleEvent(const _ENetEvent& event) {
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: {
      // The link is up but the relay has not accepted the user yet; the welcome that answers this
      // hello does that. A move to another port passes through here again.
      everConnected_ = true;
      state_ = ClientState::Authenticating;
      HelloMsg hello{WireLimits::kProtocolVersion,
                     settings_.appId,
                     settings_.region,
                     settings_.protocol,
                     nickname_,
                     ticket_,
                     localProperties_};
      Send(hello);
      return true;
    }
    case ENET_EVENT_TYPE_RECEIVE:
      // The span points into the packet, so the frame must be decoded before the packet is
      // destroyed.
      FeedFrame({event.packet->data, event.packet->dataLength});
      enet_packet_destroy(event.packet);
      return host_ != nullptr;  // the frame may have ended the connection
    case ENET_EVENT_TYPE_DISCONNECT: {
      DisconnectCause cause = static_cast<DisconnectCause>(event.data);
      // An end we asked for is Requested whatever the event says. A loss with no stated cause is a
      // Timeout if the link was ever up, otherwise CouldNotConnect.
      if (state_ == ClientState::Disconnecting) {
        cause = DisconnectCause::Requested;
      } else if (cause == DisconnectCause::None) {
        cause = everConnected_ ? DisconnectCause::Timeout : DisconnectCause::CouldNotConnect;
      }
      peer_ = nullptr;
      EndConnection(cause);
      // EndConnection has destroyed the host, so PollNetwork must not ask it for more events.
      return false;
    }
    case ENET_EVENT_TYPE_NONE:
      break;
  }
  return true;
}

// Closes the socket but leaves state_, room_ and incoming_ alone, so that messages already
// received are delivered before Service reports the cause.
void NetClient::EndConnection(DisconnectCause cause) {
  Teardown();
  pendingDisconnect_ = cause;
}

void NetClient::Teardown() {
  // The peer lives inside the host, so its pointer must not outlast it. A second call finds both
  // null and does nothing.
  peer_ = nullptr;
  if (host_ != nullptr) {
    enet_host_flush(host_);
    enet_host_destroy(host_);
    host_ = nullptr;
  }
}

int NetClient::socketHandle() const {
  // The socket stays ENet's: it closes with the host, and a later Connect opens another.
  return host_ == nullptr ? -1 : static_cast<int>(host_->socket);
}

void NetClient::FeedFrame(std::span<const std::uint8_t> frame) {
  auto message = WireCodec::Decode(frame);
  if (!message) {
    NetLog::Write(NetLogLevel::Warning, "ignored an undecodable frame from the relay");
    return;
  }
  if (const auto* voice = std::get_if<VoiceDeliveredMsg>(&*message)) {
    // Voice is live: it skips the ordered queue, and a frame nobody can play now is dropped.
    OnVoiceDelivered(*voice);
    return;
  }
  if (incoming_.size() >= kMaxQueuedMessages) {
    NetLog::Write(NetLogLevel::Warning, "too many messages waiting; dropping the connection");
    if (peer_ != nullptr)
      enet_peer_disconnect_now(peer_, static_cast<std::uint32_t>(DisconnectCause::ProtocolError));
    EndConnection(DisconnectCause::Timeout);
    return;
  }
  Enqueue(std::move(*message));
}

void NetClient::DeliverQueued() {
  // Messages that arrived before a lost connection are still delivered, then the loss.
  while (!paused_ && !incoming_.empty()) {
    Message message = std::move(incoming_.front());
    incoming_.pop_front();
    Handle(message);
  }
}

// ----- incoming messages --------------------------------------------------------------------

void NetClient::Handle(Message& message) {
  // Handlers that take a mutable reference may move the contents out, so the message is spent
  // after this call.
  DispatchReceived<RelayMessage>(
      message,
      MessageHandlers{
          [this](WelcomeMsg&) { OnWelcome(); },
          [this](LobbyJoinedMsg& m) { OnLobbyJoined(m); },
          [this](RoomListMsg& m) { OnRoomList(m); },
          [this](RequestFailedMsg& m) { OnRequestFailed(m); },
          [this](RoomJoinedMsg& m) { OnRoomJoined(m); },
          [this](LeftRoomMsg&) { OnLeftRoom(); },
          [this](MemberJoinedMsg& m) { OnMemberJoined(m); },
          [this](MemberLeftMsg& m) { OnMemberLeft(m); },
          [this](RoomPropertiesChangedMsg& m) { OnRoomPropertiesChanged(m); },
          [this](MemberPropertiesChangedMsg& m) { OnMemberPropertiesChanged(m); },
          [this](RoomFlagsChangedMsg& m) { OnRoomFlagsChanged(m); },
          [this](CallDeliveredMsg& m) { OnCallDelivered(m); },
          [this](SceneChangedMsg& m) { OnSceneChanged(m); },
          [this](VoiceDeliveredMsg& m) { OnVoiceDelivered(m); },
          [this](MoveToPortMsg& m) { OnMoveToPort(m); },
      },
      [](const auto&) {
        NetLog::Write(NetLogLevel::Warning, "ignored a client-only message from the relay");
      });
}

void NetClient::OnWelcome() {
  // Ignores a welcome that comes twice or outside a handshake.
  if (state_ != ClientState::Authenticating) return;
  if (rejoin_) {
    // Welcomed on the room's port: back in the lobby it came from, so that a join failing
    // there leaves it where it was, then the join goes on; nothing to tell the app yet.
    state_ = ClientState::JoiningRoom;
    // The answer to this finds the state at JoiningRoom and is ignored by OnLobbyJoined, so the
    // app does not hear OnJoinedLobby twice.
    if (inLobby_) Send(JoinLobbyMsg{lobbyName_});
    Send(*rejoin_);
    rejoin_.reset();
    return;
  }
  state_ = ClientState::ConnectedToMaster;
  Notify([](NetListener& l) { l.OnConnectedToMaster(); });
}

void NetClient::OnLobbyJoined(const LobbyJoinedMsg& m) {
  if (state_ != ClientState::JoiningLobby) return;
  state_ = ClientState::InLobby;
  inLobby_ = true;
  lobbyName_ = m.name;
  // Drops the parts of a list that was never completed.
  pendingList_.clear();
  Notify([](NetListener& l) { l.OnJoinedLobby(); });
}

void NetClient::OnRoomList(RoomListMsg& m) {
  // No room lists reach a client outside its lobby, whatever the relay sends.
  if (!inLobby_ || room_ || state_ == ClientState::JoiningLobby) return;
  // A list may come in several messages, gathered until one has no more to follow. A part that
  // would pass the limit is dropped whole, and the parts before it are kept.
  if (pendingList_.size() + m.entries.size() > WireLimits::kMaxRoomListEntries) {
    NetLog::Write(NetLogLevel::Warning, "room list longer than allowed; rest ignored");
  } else {
    std::move(m.entries.begin(), m.entries.end(), std::back_inserter(pendingList_));
  }
  if (m.more) return;
  // Moved into a local, so nothing a listener does can change the list while it is being read.
  const std::vector<RoomListEntry> rooms = std::move(pendingList_);
  pendingList_.clear();
  Notify([&rooms](NetListener& l) { l.OnRoomListUpdate(rooms); });
}

void NetClient::OnMoveToPort(const MoveToPortMsg& m) {
  if (state_ != ClientState::JoiningRoom || offline_ || host_ == nullptr) return;
  if (!IsRelayPort(settings_, m.port) || m.room.empty()) {
    NetLog::Write(NetLogLevel::Warning, "the relay sent this client to a port not its own");
    // Only the join fails; the client stays connected to its present port.
    return OnRequestFailed(RequestFailedMsg{roomRequest_, ErrorCode::NotFound});
  }
  // The room's port checks the join (and its proof) again.
  pendingList_.clear();
  // Set before connecting, since OnWelcome checks it on the new link. Whatever the first request
  // was, it goes on as a join by the room's name.
  rejoin_ = JoinRoomMsg{m.room, joinProof_};
  if (!ConnectTo(static_cast<std::uint16_t>(m.port))) {
    rejoin_.reset();
    EndConnection(DisconnectCause::CouldNotConnect);
  }
}

void NetClient::OnRequestFailed(const RequestFailedMsg& failed) {
  RequestFailedMsg m = failed;
  // A random join sent on to its room's port fails as a random join.
  if (m.request == MessageType::JoinRoom && roomRequest_ == MessageType::JoinRandom) {
    // The relay's own code, such as NotFound, is replaced as well.
    m = {MessageType::JoinRandom, ErrorCode::NoMatch};
  }
  const bool roomRequest = m.request == MessageType::CreateRoom ||
                           m.request == MessageType::JoinRoom ||
                           m.request == MessageType::JoinRandom;
  if (roomRequest && state_ == ClientState::JoiningRoom) {
    // Restored before the listeners are told, so one can start another room request from its
    // callback. inLobby_ outlasts a join attempt and shows which state to return to.
    state_ = inLobby_ ? ClientState::InLobby : ClientState::ConnectedToMaster;
  }
  if (m.request == MessageType::JoinLobby && state_ == ClientState::JoiningLobby) {
    state_ = ClientState::ConnectedToMaster;
  }
  const ErrorCode code = m.code;
  switch (m.request) {
    case MessageType::CreateRoom:
      return Notify([code](NetListener& l) { l.OnCreateRoomFailed(code); });
    case MessageType::JoinRoom:
      return Notify([code](NetListener& l) { l.OnJoinRoomFailed(code); });
    case MessageType::JoinRandom:
      return Notify([code](NetListener& l) { l.OnJoinRandomFailed(code); });
    default: {
      const MessageType request = m.request;
      return Notify([request, code](NetListener& l) { l.OnRequestFailed(request, code); });
    }
  }
}

void NetClient::OnRoomJoined(RoomJoinedMsg& m) {
  if (state_ != ClientState::JoiningRoom) return;
  state_ = ClientState::InRoom;
  // The lobby stay ends here, which is why OnLeftRoom goes back to ConnectedToMaster and not to
  // the lobby.
  inLobby_ = false;
  pendingList_.clear();
  localActor_ = m.localActor;
  room_ = NetRoom{std::move(m.room), std::move(m.members)};
  // Whoever created the room hears OnCreatedRoom and then OnJoinedRoom, both with room_ already
  // filled.
  if (m.created) Notify([](NetListener& l) { l.OnCreatedRoom(); });
  Notify([](NetListener& l) { l.OnJoinedRoom(); });
  // A later joiner loads the scene the master already chose.
  if (room_ && !room_->info.scene.empty()) OnSceneChanged(SceneChangedMsg{room_->info.scene});
}

void NetClient::OnLeftRoom() {
  if (!room_) return;
  room_.reset();
  localActor_ = 0;
  // Other states stay as they are: during an offline Disconnect the state must remain
  // Disconnecting, and OnConnectedToMaster below is not raised.
  if (state_ == ClientState::InRoom || state_ == ClientState::LeavingRoom) {
    state_ = ClientState::ConnectedToMaster;
  }
  Notify([](NetListener& l) { l.OnLeftRoom(); });
  // Back on the master server; the app joins its lobby again from here.
  if (state_ == ClientState::ConnectedToMaster) {
    Notify([](NetListener& l) { l.OnConnectedToMaster(); });
  }
}

void NetClient::OnMemberJoined(MemberJoinedMsg& m) {
  // A second announcement of the same actor is dropped, so each actor is listed once.
  if (!room_ || FindMember(m.member.actor) != nullptr) return;
  room_->members.push_back(std::move(m.member));
  // Listeners get a copy, because one that ends the session would destroy the stored member while
  // the others are still being told.
  const MemberInfo member = room_->members.back();
  Notify([&member](NetListener& l) { l.OnMemberEntered(member); });
}

void NetClient::OnMemberLeft(const MemberLeftMsg& m) {
  if (!room_ || m.actor == localActor_) return;  // never told that it left itself
  auto it = std::find_if(room_->members.begin(), room_->members.end(),
                         [&m](const MemberInfo& member) { return member.actor == m.actor; });
  if (it == room_->members.end()) return;
  // Taken out before the erase, so listeners can still read who left although the member is no
  // longer in the room.
  const MemberInfo leaving = std::move(*it);
  room_->members.erase(it);
  const bool masterChanged = room_->info.masterActor != m.masterActor;
  // The new master is known before "member left" is raised.
  room_->info.masterActor = m.masterActor;
  Notify([&leaving](NetListener& l) { l.OnMemberLeft(leaving); });
  // room_ is tested again because a listener may have ended the session during OnMemberLeft. If
  // the new master is not among the members, no switch is announced.
  if (masterChanged && room_) {
    if (const MemberInfo* master = MasterClient()) {
      const MemberInfo copy = *master;
      Notify([&copy](NetListener& l) { l.OnMasterClientSwitched(copy); });
    }
  }
}

void NetClient::OnRoomPropertiesChanged(const RoomPropertiesChangedMsg& m) {
  // Only the master describes the room; a change stamped with anyone else is not applied.
  if (!room_ || !IsFromMaster(m.sender)) return;
  MergeProperties(room_->info.properties, m.properties);
  // Listeners get only the changed entries; the merged table is in room_->info.
  Notify([&m](NetListener& l) { l.OnRoomPropertiesChanged(m.properties); });
}

void NetClient::OnMemberPropertiesChanged(const MemberPropertiesChangedMsg& m) {
  MemberInfo* member = FindMemberMutable(m.actor);
  if (member == nullptr) return;
  MergeProperties(member->properties, m.properties);
  const MemberInfo copy = *member;
  Notify([&copy, &m](NetListener& l) { l.OnMemberPropertiesChanged(copy, m.properties); });
}

void NetClient::OnRoomFlagsChanged(const RoomFlagsChangedMsg& m) {
  if (!room_) return;
  // Stored without a notification.
  room_->info.isOpen = m.isOpen;
  room_->info.isVisible = m.isVisible;
}

void NetClient::OnCallDelivered(CallDeliveredMsg& m) {
  if (!room_) return;
  // The member pointer is null when the sender is not in the list, for instance after leaving, and
  // it leads into room_, so a listener should not keep it.
  NetCall call{m.sender, FindMember(m.sender), std::move(m.method), std::move(m.args)};
  Notify([&call](NetListener& l) { l.OnCall(call); });
}

void NetClient::OnVoiceDelivered(const VoiceDeliveredMsg& m) {
  // Called straight from FeedFrame, this can overtake queued messages: a new member's voice may
  // arrive before its MemberJoinedMsg is handled, and the member is then null.
  if (!room_ || paused_ || m.opus.empty()) return;
  const NetVoiceFrame frame{m.sender, FindMember(m.sender), m.sequence, m.opus};
  Notify([&frame](NetListener& l) { l.OnVoiceFrame(frame); });
}

void NetClient::OnSceneChanged(const SceneChangedMsg& m) {
  if (!room_) return;
  room_->info.scene = m.scene;
  // Set before the notification, so a listener that finishes at once and calls NotifySceneLoaded
  // inside OnLoadScene clears it. In the other order delivery would stay paused.
  paused_ = true;  // until the app reports the scene loaded
  const std::string scene = m.scene;
  Notify([&scene](NetListener& l) { l.OnLoadScene(scene); });
}

RoomJoinedMsg NetClient::OfflineRoom(std::string_view name, const RoomOptions& options,
                                     bool created) const {
  // Builds the reply a relay would send, so OnRoomJoined handles both modes alike. The user is the
  // only member and the master.
  RoomJoinedMsg joined;
  joined.created = created;
  joined.localActor = kOfflineActor;
  joined.room = {std::string(name),  options.maxPlayers, options.isOpen, options.isVisible,
                 options.properties, options.lobbyKeys,  std::string(),  kOfflineActor};
  joined.members.push_back({kOfflineActor, nickname_, localProperties_});
  return joined;
}

}  // namespace engine::net
