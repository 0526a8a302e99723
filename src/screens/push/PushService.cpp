/*
 * Forwards the push interface to PushNotificationManager and translates its answers. The prompt,
 * Init and OpenDialog go through instance(), which makes the manager if needed. The remaining
 * calls go through existing(), so asking about an invitation does not create a manager and simply
 * finds nothing pending.
 */
#include "screens/push/PushService.h"

#include "screens/push/PushNotificationManager.h"

namespace daifugo {
namespace {

// The manager, made on first use (the opt-in prompt, the registration, the dialog).
PushNotificationManager* Manager() {
  return PushNotificationManager::instance();
}

// The manager when it has been made; the received invitation lives there.
PushNotificationManager* Existing() {
  return PushNotificationManager::existing();
}

}  // namespace

bool PushService::CheckDispConfirmRegist() {
  return Manager() && Manager()->CheckDispConfirmRegist();
}

engine::Task PushService::DispConfirmRegist(Dialog& dialog) {
  return Manager()->DispConfirmRegist(dialog);
}

engine::Task PushService::Init() {
  return Manager()->Init();
}

bool PushService::HasRecieveData() const {
  return Existing() && Existing()->HasRecieveData();
}

bool PushService::IsDialogOpen() const {
  return Existing() && Existing()->isOpenDialog();
}

void PushService::OpenDialog(std::function<void(Result)> onResult) {
  using Answer = PushNotificationManager::Result;
  Manager()->OpenDialog([onResult = std::move(onResult)](Answer answer) {
    if (!onResult) return;
    // The two Result enums are separate types, so the answer is mapped by name; whatever is
    // neither Yes nor Later, None included, becomes No.
    onResult(answer == Answer::Yes     ? Result::Yes
             : answer == Answer::Later ? Result::Later
                                       : Result::No);
  });
}

services::LobbyMode PushService::GetLobbyMode() const {
  // Friends is also what the manager itself returns before any invitation has arrived.
  return Existing() ? Existing()->GetLobbyMode() : services::LobbyMode::Friends;
}

void PushService::SetLobbyMode() {
  if (Existing()) Existing()->SetLobbyMode();
}

std::optional<PushService::Invitation> PushService::PendingInvitation() const {
  const PushNotificationManager* manager = Existing();
  // No manager and no pending invitation look the same to the caller.
  if (manager == nullptr || !manager->recieveData) return std::nullopt;
  return Invitation{manager->recieveData->gameId, manager->recieveData->password};
}

void PushService::ClearRecieveData() {
  if (PushNotificationManager* manager = Existing()) manager->ClearRecieveData();
}

}  // namespace daifugo
