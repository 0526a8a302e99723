/*
 * Drives the lobby from entering it until a room is joined or created. LobbyStart() reuses or
 * makes the lobby connection, then tries a pending invitation, an interrupted game and a start
 * asked for through RequestStart(), in that order. StartGame() picks the way into a room by lobby
 * mode, and failures that leave the player in the lobby end in FaildStartGame(). Update() passes
 * on room list changes at a limited rate. The long steps are coroutines that mostly run on without
 * their caller waiting, with the connecting overlay raised meanwhile.
 */
#include "screens/lobby/LobbyController.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/ShareSheet.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/PlayerView.h"
#include "foundation/ui/TemplateCache.h"
#include "online/CurrentLobbyMode.h"
#include "online/MasterServerManager.h"
#include "online/RPCManager.h"
#include "online/RoomManager.h"
#include "records/HistoryManager.h"
#include "rules/RateOfSameRule.h"
#include "screens/InvitationFit.h"
#include "screens/lobby/LobbyTexts.h"
#include "screens/lobby/WindowConfirmRule.h"
#include "screens/rules/RuleSetStore.h"
#include "server/URLDefinition.h"
#include "services/Account.h"
#include "services/Ads.h"
#include "services/GameServer.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo::lobby {

namespace {

// A function-local static, so a request can be left before a controller exists and outlasts any
// single one.
std::optional<DfRule>& StartRequest() {
  static std::optional<DfRule> rule;
  return rule;
}

}  // namespace

// A second call before the lobby has started replaces the first rule.
void LobbyController::RequestStart(const DfRule& rule) {
  StartRequest() = rule;
}

LobbyController::Mode LobbyController::mode() {
  return CurrentLobbyMode::mode();
}

void LobbyController::SetMode(Mode mode) {
  CurrentLobbyMode::SetMode(mode);
}

std::string_view LobbyController::ModeName(Mode mode) {
  switch (mode) {
    case Mode::Zenkoku:
      return "Zenkoku";
    case Mode::Friends:
      return "Friends";
    case Mode::Password:
      return "Password";
    case Mode::Standalone:
      return "Standalone";
  }
  return "";
}

std::string_view LobbyController::EventName(CustomEvent evt) {
  return evt == CustomEvent::on_button_auto ? "on_button_auto" : "on_button_manual";
}

std::optional<LobbyController::Invitation> LobbyController::pendingInvitation() {
  return services::Services::Notifications().PendingInvitation();
}

void LobbyController::ClearRecieveData() {
  services::Services::Notifications().ClearRecieveData();
}

// An invitation counts only when it fits the mode, which is decided from the mode and from whether
// the invitation carries a password.
bool LobbyController::HasRecieveData(Mode mode) {
  const std::optional<Invitation> pending = pendingInvitation();
  return pending && InvitationFit::Fits(mode, !pending->password.empty());
}

Dialog* LobbyController::dialog() {
  TemplateCache* templates = cache.get();
  return templates != nullptr ? templates->Get<Dialog>() : nullptr;
}

DialogConnecting* LobbyController::connecting() {
  TemplateCache* templates = cache.get();
  return templates != nullptr ? templates->Get<DialogConnecting>() : nullptr;
}

MasterServerManager* LobbyController::master() const {
  RPCManager* hub = RPCManager::instance();
  return hub != nullptr ? hub->masterServerManager : nullptr;
}

RoomManager* LobbyController::roomManager() const {
  return RPCManager::Rooms();
}

const DfRule& LobbyController::currentRule() const {
  return RuleSetStore::Shared().currentRule();
}

// Any state except Disconnect counts as online, not just InLobby; offline mode never does.
bool LobbyController::isOnline() const {
  const MasterServerManager* msm = master();
  return msm != nullptr && !RPCManager::IsOfflineMode() &&
         msm->state() != MasterServerManager::State::Disconnect;
}

void LobbyController::Awake() {
  RPCManager::instance();
  LoadFriendsSelection();
}

void LobbyController::Start() {
  LobbyStart();
}

// Keeps room list refreshes at least ROOM_LIST_UPDATE_TIME apart. An early change is not lost: the
// flag stays set until more than the interval has passed, and changes in between merge into one
// refresh. When not online, the flag is cleared without a refresh.
void LobbyController::Update() {
  services::Services::Server().UpdateLife();
  MasterServerManager* msm = master();
  if (msm == nullptr || !msm->roomListUpdateFlag) return;
  const double now = engine::Time::time();
  if (now - roomListUpdateTime <= ROOM_LIST_UPDATE_TIME) return;
  msm->roomListUpdateFlag = false;
  roomListUpdateTime = now;
  if (isOnline()) OnReceivedRoomListUpdate();
}

// The mode's own list is rebuilt before the event is raised, so listeners find it up to date.
// Password and Standalone have no list here and only raise the event.
void LobbyController::OnReceivedRoomListUpdate() {
  receivedRoomList = true;
  if (isZenkoku()) {
    CreateRules();
  } else if (isFriends()) {
    CreateRooms();
  }
  onReceivedRoomListUpdate.Raise();
}

engine::Task LobbyController::LobbyStart() {
  HistoryManager* history = HistoryManager::instance();
  // The exchange empties the slot while reading it, so one request can start no more than one
  // game.
  const std::optional<DfRule> requested = std::exchange(StartRequest(), std::nullopt);
  SoundManager::PlayBGM("bgm_title_menu");
  services::Services::Ad().SetVisible(true);
  SetActiveTop();
  if (DialogConnecting* overlay = connecting()) overlay->Open();
  // Awaited before the code below looks at the connection or changes it.
  if (history != nullptr) co_await history->SendGameReport();
  MasterServerManager* msm = master();
  if (msm != nullptr && msm->state() == MasterServerManager::State::InLobby) {
    // An existing lobby connection is normally kept. The exception is offline mode with a fitting
    // invitation: that connection is dropped, and control falls through to a fresh one below.
    if (RPCManager::IsOfflineMode() && HasRecieveData(mode())) {
      msm->Disconnect();
    } else {
      co_await InvitationRejoin();
      if (isOnline()) OnReceivedRoomListUpdate();
      if (DialogConnecting* overlay = connecting()) overlay->Close();
      co_return;
    }
  }
  // Has to be set before connecting, so that ConnectToLobby() already runs in the right mode.
  RPCManager::SetOfflineMode(isStandalone());
  co_await ConnectToLobby();
  co_await InvitationRejoin();
  // Waits for a list to have arrived, not for it to contain rooms, so an empty lobby passes too.
  // Standalone skips the wait.
  if (!isStandalone()) {
    co_await engine::Until([this] {
      const MasterServerManager* m = master();
      return m != nullptr && m->GetRoomList().has_value();
    });
  }
  if (isOnline()) OnReceivedRoomListUpdate();
  // Only a record from the current mode is resumed; one from another mode is left as it is. The
  // resuming overlay takes the place of the connecting one.
  if (history != nullptr && history->hasResumeData && history->lastMode == mode()) {
    if (DialogConnecting* overlay = connecting()) overlay->Close();
    if (DialogConnecting* overlay = resuming.get()) overlay->Open();
    if (RoomManager* rm = roomManager()) {
      // A password room's word comes back with the record, so the room is shown by it.
      rm->ResumeRoom(
          history->gameId,
          [this, history, requested](bool ok) {
            if (ok) return;
            if (DialogConnecting* overlay = resuming.get()) overlay->Close();
            // Clearing and saving the record keeps the next lobby start from trying the same room
            // again.
            history->ClearResumeData();
            history->Save();
            // A start asked for goes on to a new room once the old one is gone.
            if (requested) StartNextFrame(*requested);
          },
          history->password);
    }
    co_return;
  }
  if (DialogConnecting* overlay = connecting()) overlay->Close();
  if (requested) {
    // The true marks the rule as the player's own, so Friends and Password create a room instead
    // of joining a selected one.
    StartGame(*requested, true);
    co_return;
  }
  // Reached only when no game was resumed and no start was asked for, so the notice does not get
  // in the way of either.
  if (isZenkoku() && services::Services::Server().OwnAccount().isLockTime) {
    if (Dialog* d = dialog()) d->Open(std::string(LobbyTexts::kLockTime), false);
  }
}

engine::Task LobbyController::ConnectToLobby() {
  RoomManager* rm = roomManager();
  if (rm == nullptr) co_return;
  const std::string lobbyName = RoomManager::LobbyName(URLDefinition::SERVER_MODE(), mode());
  // Starts as ERROR_OTHER, so a task that ends without calling back is handled like a lost
  // connection.
  auto result = std::make_shared<MasterServerManager::ResultCode>(
      MasterServerManager::ResultCode::ERROR_OTHER);
  // The callback and the task are named, not temporaries of the co_await: GCC 12 may destroy
  // such temporaries twice, which here released the shared result early.
  RoomManager::OnFinish onFinish = [result](MasterServerManager::ResultCode r) { *result = r; };
  engine::Task connecting = rm->ConnectToLobby(lobbyName, std::move(onFinish));
  co_await connecting;
  switch (*result) {
    case MasterServerManager::ResultCode::SUCCESS:
      break;
    // A full server gets its own text; the remaining failures are reported with the room manager's
    // disconnect cause.
    case MasterServerManager::ResultCode::ERROR_MAX_CCU_REACHED:
      services::Services::Server().LoadLevelInLobby(std::string(LobbyTexts::kCrowded));
      break;
    default:
      services::Services::Server().LoadLevelInLobbyDisconnect(
          static_cast<int>(rm->disconnectCause));
      break;
  }
}

engine::Task LobbyController::InvitationRejoin() {
  RoomManager* rm = roomManager();
  if (rm == nullptr || !HasRecieveData(mode())) co_return;
  // Copied out, because the callback clears the stored invitation while the rejoin may still be
  // running.
  const Invitation invitation = *pendingInvitation();
  std::function<void(bool)> onResumed = [](bool) { ClearRecieveData(); };
  engine::Task resuming =
      rm->ResumeRoom(invitation.gameId, std::move(onResumed), invitation.password);
  co_await resuming;
  // Clears once more after the wait, so the invitation is used up even if the callback never ran
  // and cannot trigger another rejoin.
  ClearRecieveData();
}

// isOwnRule separates making a room by the given rule from joining the selected one. Zenkoku joins
// at random in both cases, but passes an own rule through RateOfSameRule::GetRound() first;
// Standalone ignores the flag. In Friends, a room is created without restriction if all friends
// are selected, otherwise only for SelectedIds(). Each case returns, so the throw is reached only
// by a value outside the enum.
void LobbyController::StartGame(const DfRule& rule, bool isOwnRule) {
  if (DialogConnecting* overlay = connecting()) overlay->Open();
  RoomManager* rm = roomManager();
  switch (mode()) {
    case Mode::Zenkoku:
      if (rm != nullptr) rm->ConnectToRoomRandom(isOwnRule ? RateOfSameRule::GetRound(rule) : rule);
      return;
    case Mode::Friends:
      if (!isOwnRule) {
        JoinSelectedRoom();
      } else if (rm != nullptr && GetFriendsSelectionAll()) {
        rm->CreateRoom("", rule, nullptr);
      } else if (rm != nullptr) {
        rm->CreateRoomWithPermission(rule, SelectedIds());
      }
      return;
    case Mode::Password:
      if (isOwnRule) {
        CreateRoomPassword(rule);
      } else {
        JoinSelectedRoom();
      }
      return;
    case Mode::Standalone:
      StartStandalone(rule);
      return;
  }
  throw std::logic_error("LobbyController.mode=" + std::to_string(static_cast<int>(mode())));
}

// Out of the networking service's answer that refused the rejoin, which is not over yet.
engine::Task LobbyController::StartNextFrame(DfRule rule) {
  co_await engine::NextFrame();
  StartGame(rule, true);
}

// The rule is taken by value, because the caller's reference may no longer be valid after the
// wait.
engine::Task LobbyController::StartStandalone(DfRule rule) {
  co_await engine::Seconds(1);
  if (RoomManager* rm = roomManager()) rm->CreateRoomOfStandalone(rule);
}

// Looks the selected room up again by name, since it may have closed after it was picked. From
// there on the entry just found is used, not the selection; if there is none, the player is told
// the room is gone.
void LobbyController::JoinSelectedRoom() {
  const std::string name =
      selectedRoomInfo && selectedRoomInfo->hostData() ? selectedRoomInfo->hostData()->name : "";
  const std::optional<RoomInfoRv> found =
      SearchRoom([&name](const engine::net::RoomListEntry& room) { return room.name == name; });
  RoomManager* rm = roomManager();
  if (!found || rm == nullptr) {
    FaildStartGame(std::string(LobbyTexts::kRoomGone));
    return;
  }
  if (mode() == Mode::Password) {
    rm->ConnectToRoomWithPassword(found->rule(), inputedPassword);
  } else {
    rm->ConnectToRoom(*found->hostData());
  }
}

void LobbyController::CreateRoomPassword(const DfRule& rule) {
  // The password is what finds a room in this mode, so a second room with the same one is refused
  // before anything is created.
  if (SearchRoomByPassword(inputedPassword)) {
    FaildStartGame(std::string(LobbyTexts::kDuplicatePassword));
    return;
  }
  if (RoomManager* rm = roomManager()) rm->CreateRoomWithPassword(rule, inputedPassword);
}

// The message is taken by value, so it survives the waits. The overlay has to finish closing
// before the dialog opens.
engine::Task LobbyController::FaildStartGame(std::string message) {
  co_await engine::Seconds(0.5);
  if (DialogConnecting* overlay = connecting()) co_await overlay->CloseTask();
  Dialog* d = dialog();
  if (d == nullptr) co_return;
  // The dialog is shared, so handlers left from earlier use are removed first; OK then runs just
  // the one added here.
  d->onButtonOk.Clear();
  d->onButtonOk += [this] {
    CloseConfirmRule();
    SetActiveTop();
  };
  d->Open(message, false);
}

void LobbyController::GoToTitle() {
  RoomManager::LeaveLobby();
  services::Services::Screen().LoadLevel("Title", false, false);
}

void LobbyController::InvitePassword(const std::string& password) {
  SendInvitation(LobbyTexts::InvitePassword(password, URLDefinition::REDIRECT_URL()));
}

void LobbyController::InviteFriend() {
  const services::Account account = services::Services::Server().OwnAccount();
  SendInvitation(LobbyTexts::InviteFriend(
      account.userName, PlayerView::InsertSpace(account.friendId), URLDefinition::REDIRECT_URL()));
}

// Leaves the lobby before the share sheet opens and connects again afterwards, with a frame
// between the steps. The overlay stays up throughout, as nothing in the lobby can count on a
// connection in the meantime. ConnectToLobby() also deals with a failed return.
engine::Task LobbyController::SendInvitation(std::string text) {
  if (DialogConnecting* overlay = connecting()) co_await overlay->OpenTask();
  RoomManager::LeaveLobby();
  co_await engine::NextFrame();
  engine::sdk::ShareSheet::Share(text);
  co_await engine::NextFrame();
  co_await ConnectToLobby();
  if (DialogConnecting* overlay = connecting()) overlay->Close();
}

// Both buttons log the same event; evt_name tells them apart.
void LobbyController::SendCustomEvent(CustomEvent evt) {
  engine::sdk::Analytics::LogEvent(kAnalyticsEvent, {{"evt_name", std::string(EventName(evt))}});
}

}  // namespace daifugo::lobby
