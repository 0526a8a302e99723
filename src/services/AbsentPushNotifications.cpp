/*
 * Answers each push-notification query with a fixed value and keeps no state, so setting a mode or
 * opening a dialog changes no later answer.
 */
#include "services/AbsentPushNotifications.h"

namespace daifugo::services {

bool AbsentPushNotifications::CheckDispConfirmRegist() {
  return false;
}

engine::Task AbsentPushNotifications::DispConfirmRegist(Dialog&) {
  return {};
}

engine::Task AbsentPushNotifications::Init() {
  return {};
}

bool AbsentPushNotifications::HasRecieveData() const {
  return false;
}

bool AbsentPushNotifications::IsDialogOpen() const {
  return false;
}

// The answer No arrives before this call returns, so the caller must be ready for it; an empty
// callback is skipped because calling an empty std::function throws.
void AbsentPushNotifications::OpenDialog(std::function<void(Result)> onResult) {
  if (onResult) onResult(Result::No);
}

LobbyMode AbsentPushNotifications::GetLobbyMode() const {
  return LobbyMode::Friends;
}

void AbsentPushNotifications::SetLobbyMode() {}

std::optional<PushNotifications::Invitation> AbsentPushNotifications::PendingInvitation() const {
  return std::nullopt;
}

void AbsentPushNotifications::ClearRecieveData() {}

}  // namespace daifugo::services
