/*
 * Keeps one hub alive across scene loads and ties the network client, the online components and
 * the error scene together. The hub is made on first use; Awake adds the components, registers the
 * listeners and starts in IDLE, and OnDestroy takes the registrations back. Static calls that
 * change something go through instance() and may create the hub, while plain questions only look
 * at the stored reference. The state decides whether an error log, a long pause or a lost
 * connection leads to the error scene, so steps that end play must mind when they reset it.
 */
#include "online/RPCManager.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/net/NetEngineBinding.h"
#include "online/CurrentLobbyMode.h"
#include "online/HubMatch.h"
#include "online/ResultManager.h"
#include "online/RoomManager.h"
#include "online/TableMatch.h"
#include "online/VoiceChatManager.h"
#include "services/CallTable.h"
#include "services/GameServer.h"
#include "services/Screens.h"
#include "services/Services.h"
#include "services/Social.h"
#include "table/GameManager.h"

namespace daifugo {
namespace {

RPCManager::TestSetup& TheSetup() {
  static RPCManager::TestSetup setup;
  return setup;
}

std::optional<engine::net::NetSettings>& TheSettings() {
  static std::optional<engine::net::NetSettings> settings;
  return settings;
}

// instance() makes a new hub whenever this yields null, so callers test get() on every use.
engine::Ref<RPCManager>& TheInstance() {
  static engine::Ref<RPCManager> hub;
  return hub;
}

// "host:port" of the relay from the environment, for runs that give no settings.
std::optional<engine::net::NetSettings> SettingsFromEnvironment() {
  const char* text = std::getenv("DAIFUGO_RELAY");
  if (text == nullptr) return std::nullopt;
  const std::string value(text);
  // Splits at the last colon, so "::1:5055" gives host "::1" and port 5055. A colon at position 0
  // would leave no host and is refused.
  const auto colon = value.rfind(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  // Text without leading digits parses as 0, which the range check below refuses, so "relay:"
  // counts as no setting.
  const long port = std::strtol(value.c_str() + colon + 1, nullptr, 10);
  if (port <= 0 || port > 65535) return std::nullopt;
  engine::net::NetSettings settings;
  settings.host = value.substr(0, colon);
  settings.port = static_cast<std::uint16_t>(port);
  return settings;
}

}  // namespace

// The clock is looked up on every NowTicks call and so also changes for a living hub;
// addGameManager is read only in Awake.
void RPCManager::SetForTesting(TestSetup setup) {
  TheSetup() = std::move(setup);
}

void RPCManager::SetNetSettings(const engine::net::NetSettings& settings) {
  // Stored for a hub made later, whose Awake reads it; a living hub has passed that point and gets
  // the settings directly.
  TheSettings() = settings;
  if (RPCManager* hub = TheInstance().get()) hub->net_->SetSettings(settings);
}

RPCManager::RPCManager() : net_(std::make_unique<engine::net::NetClient>()) {}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs the full definitions.
RPCManager::~RPCManager() = default;

RPCManager* RPCManager::instance() {
  if (RPCManager* hub = TheInstance().get()) return hub;
  if (engine::Application::Current() == nullptr) return nullptr;
  engine::Object* object = engine::Object::Create("RPCManager");
  object->KeepAcrossSceneLoads();
  RPCManager* hub = object->AddComponent<RPCManager>();
  // Until this assignment instance() finds no hub, so nothing that runs inside AddComponent may
  // call it: it would create a second one.
  TheInstance() = engine::Ref<RPCManager>(hub);
  return hub;
}

bool RPCManager::HasInstance() {
  return TheInstance().get() != nullptr;
}

RoomManager* RPCManager::Rooms() {
  RPCManager* hub = instance();
  return hub ? hub->roomManager : nullptr;
}

ResultManager* RPCManager::Results() {
  RPCManager* hub = instance();
  return hub ? hub->resultManager : nullptr;
}

void RPCManager::DestroyInstance() {
  if (RPCManager* hub = TheInstance().get()) hub->masterServerManager->Disconnect();
}

void RPCManager::Awake() {
  if (auto settings = TheSettings() ? TheSettings() : SettingsFromEnvironment()) {
    net_->SetSettings(*settings);
  }
  binding_ = std::make_unique<engine::net::NetEngineBinding>(engine::Application::Get(), *net_);
  engine::Object& self = object();
  masterServerManager = self.AddComponent<MasterServerManager>();
  masterServerManager->Bind(*net_);
  roomManager = self.AddComponent<RoomManager>();
  const TestSetup& setup = TheSetup();
  if (setup.addGameManager) {
    gameManager = setup.addGameManager(self);
  } else {
    tableGameManager = self.AddComponent<table::GameManager>();
    // ownMatch_ owns just this adapter around the component. A match returned by the test setup is
    // not owned by the hub.
    ownMatch_ = std::make_unique<TableMatch>(*tableGameManager);
    gameManager = ownMatch_.get();
  }
  if (gameManager == nullptr) {
    ownMatch_ = std::make_unique<HubMatch>();
    gameManager = ownMatch_.get();
  }
  resultManager = self.AddComponent<ResultManager>();
  services::Services::Friends().AttachRoomChat(self);
  voiceChatManager = self.AddComponent<VoiceChatManager>();

  // Every listener added here needs its counterpart in OnDestroy.
  net_->AddListener(masterServerManager);
  net_->AddListener(roomManager);
  net_->AddListener(this);
  net_->AddListener(voiceChatManager);
  masterServerManager->onDisconnect.Add([this](auto result) { OnDisconnect(result); });
  logHandle_ =
      engine::Logger::messageReceived().Add([this](engine::LogType type, std::string_view message,
                                                   std::string_view) { HandleLog(type, message); });
  state = State::IDLE;
}

void RPCManager::OnDestroy() {
  // The logger outlives the hub and its callback holds a bare this, so the handle kept by Awake
  // must be removed.
  engine::Logger::messageReceived().Remove(logHandle_);
  net_->RemoveListener(this);
  if (masterServerManager) net_->RemoveListener(masterServerManager);
  if (roomManager) net_->RemoveListener(roomManager);
  if (voiceChatManager) net_->RemoveListener(voiceChatManager);
  // The binding was built on a reference to the client and is dropped while that client still
  // exists.
  binding_.reset();
}

RPCManager::State RPCManager::StateNow() {
  const RPCManager* hub = TheInstance().get();
  return hub ? hub->state : State::IDLE;
}

void RPCManager::SetStateNow(State state) {
  if (RPCManager* hub = instance()) hub->state = state;
}

void RPCManager::FinishGame() {
  RPCManager* hub = instance();
  if (hub == nullptr) return;
  // Set first, so that an error logged while the match ends meets IDLE in HandleLog and does not
  // open the error scene.
  hub->state = State::IDLE;
  hub->gameManager->FinishGame();
}

std::int32_t RPCManager::GetUniqueId() {
  if (uniqueIdCache_ != -1) return uniqueIdCache_;
  const std::string text = services::Services::Server().OwnAccount().userId;
  // Before the first status answer there is no account yet (a practice game started from the
  // command line): the user plays as id 0, and the id is read again once it is known.
  if (text.empty()) return 0;
  std::size_t used = 0;
  const long value = std::stol(text, &used);  // throws on a text that is not a number
  // stol stops at the first foreign character: "12a" gives 12 with used 2 against size 3, and is
  // refused here. The range test matters where long is wider than 32 bits.
  if (used != text.size() || value < INT32_MIN || value > INT32_MAX) {
    throw std::invalid_argument("userId=" + text);
  }
  uniqueIdCache_ = static_cast<std::int32_t>(value);
  return uniqueIdCache_;
}

void RPCManager::SetOfflineMode(bool offline) {
  if (RPCManager* hub = instance()) hub->net_->SetOfflineMode(offline);
}

bool RPCManager::IsOfflineMode() {
  const RPCManager* hub = TheInstance().get();
  return hub != nullptr && hub->net_->IsOfflineMode();
}

void RPCManager::LoadLevel(const std::string& sceneName) {
  RPCManager* hub = instance();
  // Without a room to keep in step the scene loads directly. In a room a call from anyone but the
  // master does nothing; that client changes scene through OnLoadScene.
  if (hub == nullptr || hub->net_->IsOfflineMode() || !hub->net_->InRoom()) {
    services::Services::Screen().LoadLevel(sceneName, false, false);
    return;
  }
  // Every member, the master included, loads it when the service says so.
  if (hub->net_->IsMasterClient()) hub->net_->LoadScene(sceneName);
}

void RPCManager::LoadError(const std::string& message) {
  if (state == State::IN_ROOM || state == State::IN_GAME) {
    services::Services::Server().LoadLevelInGame(message);
  } else if (!message.empty()) {
    services::Services::Server().LoadLevelInLobby(message);
  }
}

void RPCManager::HandleLog(engine::LogType type, std::string_view message) {
  if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
  if (message.starts_with(kIgnoredLogPrefix)) return;
  if (state == State::IDLE) return;
  // The state is not IDLE here, so LoadError opens the error scene even with an empty text.
  LoadError("");
}

void RPCManager::OnDisconnect(MasterServerManager::ResultCode result) {
  // Must run before the state is reset below, because LoadError picks the in-game or lobby path
  // from it. The cleanup that follows runs for SUCCESS too.
  if (result != MasterServerManager::ResultCode::SUCCESS && state != State::IDLE) {
    LoadError(std::string(kDisconnectedMessage));
  }
  roomManager->FinishRoom();
  gameManager->FinishGame();
  resultManager->StopGameSyncOtherPlayers();
  // A lost or closed connection leaves the room as well: voice chat ends with it.
  voiceChatManager->OnLeftRoom();
  services::Services::Friends().ClearChat();
  state = State::IDLE;
}

// The hub hears the room-left notice as one of the service's listeners; the voice-chat
// manager, another listener, ends voice chat on the same notice.
void RPCManager::OnLeftRoom() {
  if (state == State::IN_GAME) LoadError(std::string(kDisconnectedMessage));
}

std::int64_t RPCManager::NowTicks() const {
  if (TheSetup().clockTicks) return TheSetup().clockTicks();
  using namespace std::chrono;
  // One tick is 100 ns: 1.5 s is 1,500,000,000 ns, or 15,000,000 ticks.
  return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}

void RPCManager::OnApplicationPause(bool paused) {
  // Outside a connected game no pause start is noted, and a resume clears an old one; 0 means
  // none.
  if (!net_->IsConnected() || state != State::IN_GAME) {
    if (!paused) pauseTime = 0;
    return;
  }
  if (paused) {
    pauseTime = NowTicks();
    return;
  }
  // The limit of 100,000,000 ticks is 10 s: 12 s away gives 120,000,000 and is too long, exactly
  // 10 s is not.
  const bool tooLong = pauseTime != 0 && NowTicks() - pauseTime > kPauseLimitTicks;
  // Cleared here, so an old pause never ends a later game.
  pauseTime = 0;
  if (tooLong && !CurrentLobbyMode::isStandalone()) LoadError("");
}

void RPCManager::OnCall(const engine::net::NetCall& call) {
  services::Services::Calls().Receive(call);
}

void RPCManager::OnLoadScene(std::string_view scene) {
  // Delivery stays paused until the scene has loaded here, behind any running transition.
  engine::Ref<RPCManager> self(this);
  // The load finishes later, when the hub may be gone, so the callback holds a Ref and tests it
  // instead of using this.
  services::Services::Screen().LoadLevelForRoom(std::string(scene), [self] {
    if (self) self->net_->NotifySceneLoaded();
  });
}

}  // namespace daifugo
