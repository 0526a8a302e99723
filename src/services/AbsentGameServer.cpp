/*
 * Stands in for the game-server client by returning empty values and turning error reports and
 * error-scene requests into log warnings. The lobby variants pass their text to LoadLevelInGame,
 * so an override of that one method receives all three.
 */
#include "services/AbsentGameServer.h"

#include "engine/Log.h"
#include "services/AbsentReader.h"

namespace daifugo::services {

Account AbsentGameServer::OwnAccount() const {
  return {};
}

bool AbsentGameServer::BwChooseShuffle() const {
  return false;
}

bool AbsentGameServer::AppDebug() const {
  return false;
}

GameServer::Icon AbsentGameServer::GetIcon(const std::string&) {
  return nullptr;
}

GameServer::Icon AbsentGameServer::GetIcon(const std::string&, std::function<void(Icon)>) {
  return nullptr;
}

void AbsentGameServer::CancelIcon(const std::string&) {}

GameServer::Icon AbsentGameServer::SubscribeIcon(const std::string& uniqueId,
                                                 std::function<void(Icon)> onUpdate,
                                                 IconTicket* ticket) {
  *ticket = 0;
  // Goes through the virtual GetIcon, so a derived class that overrides it also serves
  // subscriptions. Here the result is null and onUpdate is never called.
  return GetIcon(uniqueId, std::move(onUpdate));
}

void AbsentGameServer::CancelIconTicket(IconTicket) {}

void AbsentGameServer::IconCacheSetBlock(const std::string&, bool) {}

void AbsentGameServer::AddBugLog(const std::string& text) {
  engine::LogWarning(text);
}

void AbsentGameServer::AddBugException(const std::string& message, const std::string& stackTrace) {
  // The trace goes on its own line below the message; an empty trace adds no blank line.
  engine::LogWarning(stackTrace.empty() ? message : message + "\n" + stackTrace);
}

void AbsentGameServer::LoadLevelInGame(const std::string& message) {
  engine::LogWarning("no error scene yet: " + message);
}

void AbsentGameServer::LoadLevelInLobby(const std::string& message) {
  LoadLevelInGame(message);
}

void AbsentGameServer::LoadLevelInLobbyDisconnect(int disconnectCause) {
  LoadLevelInGame("disconnect cause " + std::to_string(disconnectCause));
}

void AbsentGameServer::UpdateLife() {}

engine::Task AbsentGameServer::LoadBundleTexture(const std::string&,
                                                 std::function<void(Icon)> ready) {
  // Reports null before returning, so a caller that continues in the callback is not left waiting.
  if (ready) ready(nullptr);
  return {};
}

void AbsentGameServer::BuildLifeView(engine::Object&) {
  AbsentReader::ReportHook("heart display");
}

}  // namespace daifugo::services
