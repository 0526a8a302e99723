/*
 * Keeps the device's push registration in step with the player's setting and carries an invitation
 * from a push message to the lobby. Init registers or unregisters according to Config, and until
 * it has finished the message handler does nothing. GetRecieveData moves a stored message into
 * recieveData, which the dialog and the lobby mode are then based on, until a No or
 * ClearRecieveData empties it. The opt-in prompt saves the setting and starts Init again. Server
 * requests run on connector components added to this object and destroyed after the wait.
 */
#include "screens/push/PushNotificationManager.h"

#include <memory>

#include "engine/Object.h"
#include "foundation/TextFormat.h"
#include "foundation/Utility.h"
#include "foundation/platform/PushNotificationPlugin.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "online/RPCManager.h"
#include "screens/InvitationFit.h"
#include "screens/TransitionScene.h"
#include "screens/lobby/LobbyController.h"
#include "screens/push/ConnectorExecRegistPN.h"
#include "screens/push/ConnectorExecSendPN.h"
#include "screens/push/ConnectorExecUnregistPN.h"
#include "server/AppServerData.h"
#include "services/Records.h"
#include "services/Services.h"
#include "social/FriendsManager.h"
#include "table/GameControl.h"

namespace daifugo {
namespace {

// The scene's invitation dialog, made under its UI root on first use.
DialogPushNotification* SceneDialog() {
  // Registered on each call because either way of getting the dialog below may have to build it
  // from the template.
  DialogPushNotification::RegisterTemplate();
  if (TemplateCache* cache = TemplateCache::OfScene()) return cache->Get<DialogPushNotification>();
  return CreateTemplate::Create<DialogPushNotification>(DialogPushNotification::kTemplate);
}

}  // namespace

void PushNotificationManager::OnCreate() {
  auto* bridge = object().AddComponent<PushNotificationPlugin>();
  plugin = bridge;
  const engine::Ref<PushNotificationManager> self(this);
  bridge->onRecieveRemoteNotification.Add([self] {
    if (self) self->OnRecieveRemoteNotification();
  });
}

// ---- registration ----

engine::Task PushNotificationManager::Init() {
  Config& config = Config::instance();
  // The device setting is read after registering. If it is off, the stored setting is switched off
  // as well and a stored message is not taken.
  if (config.pushNotification) {
    engine::Task registering = Register();
    co_await registering;
    if (GetDeviceSetting() == DeviceSetting::Off) {
      config.pushNotification = false;
      Config::Save();
    } else {
      // The message the app was opened with has been stored by now.
      GetRecieveData();
    }
  } else {
    engine::Task unregistering = Unregister();
    co_await unregistering;
  }
  // Set last, because OnRecieveRemoteNotification ignores messages until then. A later Init does
  // not reset it while it runs.
  initialized = true;
}

engine::Task PushNotificationManager::Register() {
  // With a registered token that the plugin does not want renewed, only the one-time service check
  // is left to do.
  if (!IsNeedRegister()) {
    engine::Task service = EnsurePushService();
    co_await service;
    co_return;
  }
  // The bridge's callback shares ownership of the string, so writing the token stays valid even
  // after this coroutine has ended.
  auto token = std::make_shared<std::string>();
  if (PushNotificationPlugin* bridge = plugin.get()) {
    engine::Task registering = bridge->Register([token](const std::string& t) { *token = t; });
    co_await registering;
    serviceChecked_ = true;
  }
  // An empty token means the bridge gave none or is missing. A token equal to the registered one
  // needs no request.
  if (token->empty() || *token == AppServerData::instance().pnToken()) co_return;
  auto* request = object().AddComponent<ConnectorExecRegistPN>();
  engine::Task sending = request->Connect(*token);
  co_await sending;
  engine::Object::Destroy(request);
}

engine::Task PushNotificationManager::EnsurePushService() {
  PushNotificationPlugin* bridge = plugin.get();
  if (serviceChecked_ || bridge == nullptr) co_return;
  // Set before the wait, so a second caller arriving during the check does not start another.
  serviceChecked_ = true;
  engine::Task checking = bridge->Register(nullptr);
  co_await checking;
}

engine::Task PushNotificationManager::Unregister() {
  // The device side is undone on every call; the server is asked only while the account still has
  // a token.
  if (PushNotificationPlugin* bridge = plugin.get()) {
    engine::Task step = bridge->Unregister();
    co_await step;
  }
  if (!IsRegistered()) co_return;
  auto* request = object().AddComponent<ConnectorExecUnregistPN>();
  engine::Task sending = request->Connect();
  co_await sending;
  engine::Object::Destroy(request);
}

bool PushNotificationManager::IsRegistered() {
  return !AppServerData::instance().pnToken().empty();
}

bool PushNotificationManager::IsNeedRegister() const {
  // The plugin is consulted only about a token that exists; an empty one already means
  // registration is needed.
  return !IsRegistered() ||
         PushNotificationPlugin::IsNeedRegister(AppServerData::instance().pnToken());
}

PushNotificationManager::DeviceSetting PushNotificationManager::GetDeviceSetting() {
  return PushNotificationPlugin::GetDeviceSetting() ? DeviceSetting::On : DeviceSetting::Off;
}

// ---- the opt-in prompt ----

bool PushNotificationManager::CheckDispConfirmRegist() {
  // The prompt is due when it is not marked done, no token is registered and there is at least one
  // friend. Without friends the mark stays unset, so the question can still come up later. An
  // account that is already registered is marked done without being asked.
  if (dispConfirmRegist.value()) return false;
  if (!IsRegistered()) {
    const FriendsManager* friends = FriendsManager::instance();
    return friends != nullptr && !friends->friends.empty();
  }
  dispConfirmRegist.value(true);
  return false;
}

engine::Task PushNotificationManager::DispConfirmRegist(Dialog& box) {
  return DispConfirm(box, kConfirmRegist, kConfirmedFormat, nullptr);
}

engine::Task PushNotificationManager::DispConfirmRegistInConfig(Dialog& box,
                                                                std::function<void()> updateRow) {
  return DispConfirm(box, kConfirmRegistInConfig, kConfirmedInConfigFormat, std::move(updateRow));
}

engine::Task PushNotificationManager::DispConfirm(Dialog& box, std::string_view question,
                                                  std::string_view confirmed,
                                                  std::function<void()> updateRow) {
  // The box can disappear while its answer is awaited, so it is reached through this Ref
  // afterwards.
  const engine::Ref<Dialog> shown(&box);
  // Starts as false and is shared with the button's handler: closing the box in any way other than
  // Yes stores push as off.
  auto yes = std::make_shared<bool>(false);
  box.onButtonYes.Add([yes] { *yes = true; });
  {
    engine::Task asking = box.OpenInternal(std::string(question), true);
    co_await asking;
  }
  dispConfirmRegist.value(true);
  // The setting has to be written before Init runs, since Init chooses between registering and
  // unregistering by it.
  Config::instance().pushNotification = *yes;
  Config::Save();
  Init();  // runs on by itself
  if (updateRow) updateRow();
  // The answer is already saved and applied here, so a vanished box costs only the confirmation
  // text.
  if (!shown) co_return;
  engine::Task telling =
      shown->OpenInternal(TextFormat::Fill(confirmed, {*yes ? kOn : kOff}), false);
  co_await telling;
}

// ---- the pending invitation ----

void PushNotificationManager::GetRecieveData() {
  PushNotificationPlugin* bridge = plugin.get();
  if (bridge == nullptr) return;
  const auto data = bridge->GetRecieveData();
  if (!data) return;
  // The message is copied before the bridge's store is cleared, and so is taken once. It replaces
  // an invitation still pending; when the store is empty, the pending one stays.
  recieveData = RecieveData::FromData(*data);
  bridge->ClearRecieveData();
  // Kept separately so that GetLobbyMode still gives this invitation's mode after it has been
  // cleared.
  lastHasPassword = recieveData->hasPassword();
}

bool PushNotificationManager::HasRecieveData(services::LobbyMode mode) const {
  return recieveData && InvitationFit::Fits(mode, recieveData->hasPassword());
}

services::LobbyMode PushNotificationManager::GetLobbyMode() const {
  // A pending invitation decides first, then the kind of the last one received. If there has been
  // none, the result is Friends.
  const bool password = recieveData ? recieveData->hasPassword() : lastHasPassword;
  return password ? services::LobbyMode::Password : services::LobbyMode::Friends;
}

void PushNotificationManager::SetLobbyMode() {
  lobby::LobbyController::SetMode(GetLobbyMode());
}

void PushNotificationManager::OpenDialog(std::function<void(Result)> callback) {
  const FriendsManager* friends = FriendsManager::instance();
  // The inviter is looked up before the dialog is requested, so no dialog is made for a stranger.
  // A missing invitation, friends list, friend or dialog all end as No.
  const FriendInfoRv* inviter =
      recieveData && friends != nullptr ? friends->GetFriend(recieveData->playerId) : nullptr;
  DialogPushNotification* shown = inviter != nullptr ? SceneDialog() : nullptr;
  if (shown == nullptr) {
    // The callback runs before the invitation is cleared, so it can still read it; the answer from
    // the dialog below keeps the same order.
    if (callback) callback(Result::No);
    ClearRecieveData();
    return;
  }
  dialog = shown;
  const engine::Ref<PushNotificationManager> self(this);
  shown->Open(*recieveData, inviter->name, inviter->friendId, RecieveData::LocalNow(),
              [self, callback = std::move(callback)](Result result) {
                if (callback) callback(result);
                // Yes and Later leave the invitation pending, for the lobby to use or for another
                // showing.
                if (result == Result::No && self) self->ClearRecieveData();
              });
}

bool PushNotificationManager::isOpenDialog() const {
  const DialogPushNotification* shown = dialog.get();
  return shown != nullptr && shown->isOpen();
}

void PushNotificationManager::OnRecieveRemoteNotification() {
  // A message ignored here stays in the bridge's store, where a later Init with push enabled can
  // take it.
  if (!initialized || !Config::instance().pushNotification) return;
  GetRecieveData();
  if (!recieveData) return;
  // An invitation to the game already being played is dropped. Both tests must hold: with the same
  // game id outside the game scene, the dialog is still shown.
  if (Utility::loadedLevelName() == kGameScene &&
      recieveData->gameId == services::Services::Record().GameId()) {
    ClearRecieveData();
    return;
  }
  // A dialog already showing keeps its answer; the newer invitation is what stays pending.
  if (isOpenDialog()) return;
  const engine::Ref<PushNotificationManager> self(this);
  OpenDialog([self](Result result) {
    if (result == Result::Yes && self) self->FollowInvitation();
  });
}

void PushNotificationManager::FollowInvitation() {
  // The mode is set before the scene changes, so that it is in place when the lobby comes up. The
  // lobby is loaded directly only when RPCManager is idle; otherwise the way out is through
  // ExitGame.
  SetLobbyMode();
  if (RPCManager::isIdle()) {
    TransitionScene::LoadLevel(std::string(kLobbyScene), false);
  } else {
    GameControl::ExitGame();
  }
}

// ---- sending ----

engine::Task PushNotificationManager::SendNotify(std::string message,
                                                 std::vector<std::int32_t> targets,
                                                 std::string password,
                                                 std::function<void(bool)> callback) {
  auto* request = object().AddComponent<ConnectorExecSendPN>();
  // Shows after the wait whether the connector still exists. If it is gone, the invitation is
  // reported as not sent.
  const engine::Ref<ConnectorExecSendPN> held(request);
  engine::Task sending =
      request->Connect({std::move(message), std::move(targets), std::move(password),
                        services::Services::Record().GameId()});
  co_await sending;
  // The status is read before the connector is destroyed below.
  const bool sent = held && held->isResultOk();
  if (callback) callback(sent);
  if (held) engine::Object::Destroy(held.get());
}

}  // namespace daifugo
