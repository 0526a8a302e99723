#include "online/OnlinePlayService.h"

#include "engine/net/NetClient.h"
#include "online/CurrentLobbyMode.h"
#include "online/RPCManager.h"
#include "online/ResultManager.h"
#include "online/RoomManager.h"
#include "online/VoiceChatManager.h"
#include "rules/RuleString.h"
#include "services/GameServer.h"
#include "services/Services.h"
#include "table/VoiceChatIndicator.h"

namespace daifugo {
namespace {

// The pointers are borrowed: the records stay owned by the list, so callers must not delete them
// or keep them past a roster change.
std::vector<services::RoomMember*> MembersOf(const RoomManager::Records& list) {
  std::vector<services::RoomMember*> out;
  for (const auto& r : list) out.push_back(r.get());
  return out;
}

// Gives event getters something to return a reference to when there is no room manager. There is
// one static event per argument list, so the reference stays valid for the rest of the program. A
// handler added to it is not carried over to the real event later, so subscribe once the room
// manager exists.
template <typename... Args>
engine::Event<Args...>& NoEvent() {
  static engine::Event<Args...> never;
  return never;
}

}  // namespace

services::LobbyMode OnlinePlayService::Mode() const {
  return CurrentLobbyMode::mode();
}

// The text depends on a server setting as well as on the rule. The setting is read at each call,
// so the same rule can give a different string after the setting changes.
std::string OnlinePlayService::CreateRuleString(const DfRule& rule) const {
  return RuleString::Create(rule, RuleFormOptions{services::Services::Server().BwChooseShuffle()});
}

DfRule OnlinePlayService::CreateRule(std::string_view ruleString) const {
  return RuleString::Parse(ruleString);
}

table::GameManager* OnlinePlayService::TableGameManager() const {
  // HasInstance is asked first because instance() would create the hub, and a mere question should
  // not do that.
  return RPCManager::HasInstance() ? RPCManager::instance()->tableGameManager : nullptr;
}

services::LobbyMode OnlinePlayService::LobbyModeChosen() const {
  return CurrentLobbyMode::mode();
}

void OnlinePlayService::Disconnect() {
  // Without a hub there is no connection to end, so none is created just to be disconnected.
  if (RPCManager::HasInstance()) RPCManager::instance()->masterServerManager->Disconnect();
}

bool OnlinePlayService::HasInstance() const {
  return RPCManager::HasInstance();
}

std::int32_t OnlinePlayService::GetUniqueId() const {
  return RPCManager::GetUniqueId();
}

bool OnlinePlayService::IsInGame() const {
  return RPCManager::isInGame();
}

void OnlinePlayService::FinishRound() {
  RPCManager::FinishRound();
}

// False means the call was not handed to the client, because there is none or it is not connected;
// otherwise the result is the client's own. The target leaves out the sender, so the caller must
// apply the effect locally itself.
bool OnlinePlayService::CallOthers(std::string_view method, const engine::net::CallArgs& args) {
  engine::net::NetClient* net = Net();
  if (net == nullptr || !net->IsConnected()) return false;
  return net->Call(method, engine::net::CallTarget::Others, args);
}

void OnlinePlayService::CloseConnection(std::int32_t actor) {
  engine::net::NetClient* net = Net();
  if (net != nullptr && net->IsConnected()) net->CloseConnection(actor);
}

// The hub is created on first use, so even a query such as IsConnected can bring it into being.
// The result can still be null, which is why each caller tests it.
engine::net::NetClient* OnlinePlayService::Net() {
  RPCManager* hub = RPCManager::instance();
  return hub ? &hub->net() : nullptr;
}

void OnlinePlayService::DestroyInstance() {
  RPCManager::DestroyInstance();
}

bool OnlinePlayService::IsMasterClient() const {
  const engine::net::NetClient* net = Net();
  // Anyone playing without a shared room does the master's duties alone, so no client, offline
  // mode and being outside a room all answer true. Only inside an online room does the client's
  // own answer decide. The null test must come first, as the later terms dereference the pointer.
  return net == nullptr || net->IsOfflineMode() || !net->InRoom() || net->IsMasterClient();
}

bool OnlinePlayService::IsOfflineMode() const {
  const engine::net::NetClient* net = Net();
  // A missing client counts as offline here and as not connected in IsConnected, so the two
  // answers agree when there is no hub.
  return net == nullptr || net->IsOfflineMode();
}

bool OnlinePlayService::IsConnected() const {
  const engine::net::NetClient* net = Net();
  return net != nullptr && net->IsConnected();
}

std::int32_t OnlinePlayService::MasterActor() const {
  const engine::net::NetClient* net = Net();
  const engine::net::NetRoom* room = net ? net->room() : nullptr;
  // Zero means there is no room to have a master.
  return room ? room->info.masterActor : 0;
}

bool OnlinePlayService::IsMessageQueuePaused() const {
  const engine::net::NetClient* net = Net();
  return net != nullptr && net->IsMessageQueuePaused();
}

std::optional<services::RoomSummary> OnlinePlayService::RoomInfo() const {
  RoomManager* rooms = RPCManager::Rooms();
  // The manager can exist before it holds room info, so both are tested before the dereference
  // below.
  if (rooms == nullptr || !rooms->roomInfo) return std::nullopt;
  const RoomInfoRv& info = *rooms->roomInfo;
  // The values are given by position, so their order must follow the fields of RoomSummary. The
  // password is left out and has its own getter.
  return services::RoomSummary{info.rule(), info.ruleString(), info.hostPlayerId(), info.roomId()};
}

std::string OnlinePlayService::RoomPassword() const {
  RoomManager* rooms = RPCManager::Rooms();
  return rooms != nullptr && rooms->roomInfo ? rooms->roomInfo->password() : std::string();
}

std::vector<services::RoomMember*> OnlinePlayService::Players() const {
  RoomManager* rooms = RPCManager::Rooms();
  return rooms ? MembersOf(rooms->players) : std::vector<services::RoomMember*>{};
}

std::vector<services::RoomMember*> OnlinePlayService::Audiences() const {
  RoomManager* rooms = RPCManager::Rooms();
  return rooms ? MembersOf(rooms->audiences) : std::vector<services::RoomMember*>{};
}

bool OnlinePlayService::IsAudience() const {
  RoomManager* rooms = RPCManager::Rooms();
  return rooms != nullptr && rooms->isAudience();
}

bool OnlinePlayService::IsCreatedPlayers() const {
  RoomManager* rooms = RPCManager::Rooms();
  return rooms != nullptr && rooms->IsCreatedPlayers();
}

bool OnlinePlayService::IsUpdatedAudience() const {
  RoomManager* rooms = RPCManager::Rooms();
  // Without a manager this is true, unlike IsCreatedPlayers, which is false: there is no audience
  // update outstanding, so code waiting on this answer is not held up.
  return rooms == nullptr || rooms->IsUpdatedAudience();
}

void OnlinePlayService::StartGame() {
  if (RoomManager* rooms = RPCManager::Rooms()) rooms->StartGame();
}

void OnlinePlayService::UpdateAudience() {
  if (RoomManager* rooms = RPCManager::Rooms()) rooms->UpdateAudience();
}

void OnlinePlayService::ChangeFromAudience(std::int32_t uniqueIdNpc) {
  if (RoomManager* rooms = RPCManager::Rooms()) rooms->ChangeFromAudience(uniqueIdNpc);
}

void OnlinePlayService::ChangeToAudience() {
  if (RoomManager* rooms = RPCManager::Rooms()) rooms->ChangeToAudience();
}

void OnlinePlayService::SetBlockNewPlayer(bool block) {
  // A static call, so it is made whether or not a room manager exists; LeaveRoom goes the same
  // way.
  RoomManager::SetBlockNewPlayer(block);
}

void OnlinePlayService::UpdatePoint(const services::RoundRecord& record) {
  if (RoomManager* rooms = RPCManager::Rooms()) rooms->UpdatePoint(record);
}

void OnlinePlayService::UpdateScore(const services::RoundRecord& record) {
  if (RoomManager* rooms = RPCManager::Rooms()) rooms->UpdateScore(record);
}

void OnlinePlayService::LeaveRoom(std::function<void(int resultCode)> onFinish) {
  // The result code is turned into a plain int so that the interface need not know
  // MasterServerManager's enum. The callback is moved into the wrapper, which outlives this call
  // if leaving finishes later.
  RoomManager::LeaveRoom([onFinish = std::move(onFinish)](MasterServerManager::ResultCode r) {
    // The caller may pass no callback; calling an empty std::function would throw.
    if (onFinish) onFinish(static_cast<int>(r));
  });
}

void OnlinePlayService::UpdateReadyOwn(bool isReady) {
  if (engine::net::NetClient* net = Net()) PlayerInfo::UpdateReadyOwn(*net, isReady);
}

std::string OnlinePlayService::RoomToJson() const {
  RoomManager* rooms = RPCManager::Rooms();
  // Without a manager the text is an empty object, which still parses as JSON.
  return rooms ? rooms->ToJson() : "{}";
}

engine::Event<>& OnlinePlayService::onUpdatePlayerInfo() {
  RoomManager* rooms = RPCManager::Rooms();
  // Both branches are lvalues of the same type, so the caller gets the manager's own event and not
  // a copy. That reference lasts only as long as the manager; the other event getters work alike.
  return rooms ? rooms->onUpdatePlayerInfo : NoEvent<>();
}

engine::Event<>& OnlinePlayService::onChangeMasterClient() {
  RoomManager* rooms = RPCManager::Rooms();
  return rooms ? rooms->onChangeMasterClient : NoEvent<>();
}

engine::Event<bool>& OnlinePlayService::onResultChangeFromAudience() {
  RoomManager* rooms = RPCManager::Rooms();
  return rooms ? rooms->onResultChangeFromAudience : NoEvent<bool>();
}

engine::Event<const services::RoundRecord&>& OnlinePlayService::onUpdatePlayData() {
  RoomManager* rooms = RPCManager::Rooms();
  return rooms ? rooms->onUpdatePlayData : NoEvent<const services::RoundRecord&>();
}

void OnlinePlayService::GoToGameResult() {
  if (ResultManager* results = RPCManager::Results()) results->GoToGameResult();
}

std::int32_t OnlinePlayService::RoundCountNow() const {
  ResultManager* results = RPCManager::Results();
  // Zero is also the value after ResetRoundCountNow, so it does not tell a missing manager from a
  // fresh count.
  return results ? results->roundCountNow : 0;
}

void OnlinePlayService::ResetRoundCountNow() {
  if (ResultManager* results = RPCManager::Results()) results->roundCountNow = 0;
}

void OnlinePlayService::StartGameSyncOtherPlayers() {
  if (ResultManager* results = RPCManager::Results()) results->StartGameSyncOtherPlayers();
}

void OnlinePlayService::StopGameSyncOtherPlayers() {
  if (ResultManager* results = RPCManager::Results()) results->StopGameSyncOtherPlayers();
}

void OnlinePlayService::StartGameRequest() {
  if (ResultManager* results = RPCManager::Results()) results->StartGameRequest();
}

void OnlinePlayService::StartGameRPC() {
  if (ResultManager* results = RPCManager::Results()) results->StartGameRPC();
}

// ---- voice chat ----

std::optional<services::OnlinePlay::VoicePlayerState> OnlinePlayService::GetVoicePlayerState(
    std::int32_t uniqueId) const {
  // No hub, no voice manager and no state for this player all come back as nullopt, and asking
  // does not create the hub.
  if (!RPCManager::HasInstance()) return std::nullopt;
  const VoiceChatManager* voice = RPCManager::instance()->voiceChatManager;
  return voice != nullptr ? voice->GetVoicePlayerState(uniqueId) : std::nullopt;
}

void OnlinePlayService::JoinVoiceIndicator(engine::Object& indicator, std::int32_t uniqueId) {
  // The caller passes a plain object so that it need not know VoiceChatIndicator; an object
  // without that component is left alone.
  if (auto* i = indicator.GetComponent<VoiceChatIndicator>()) i->Join(uniqueId);
}

void OnlinePlayService::LeftVoiceIndicator(engine::Object& indicator) {
  if (auto* i = indicator.GetComponent<VoiceChatIndicator>()) i->Left();
}

}  // namespace daifugo
