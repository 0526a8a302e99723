#include "server/GameServerService.h"

#include "server/AppServerData.h"
#include "server/BugReporter.h"
#include "server/BuildConst.h"
#include "server/ErrorController.h"
#include "server/Life.h"
#include "server/ServerSwitch.h"

namespace daifugo {

GameServerService::GameServerService() {
  BugReporter::instance();
}

services::Account GameServerService::OwnAccount() const {
  const AppServerData& data = AppServerData::instance();
  return {data.userId(), data.userName(), data.friendId(), data.isLockTime()};
}

bool GameServerService::BwChooseShuffle() const {
  return ServerSwitch::BwChooseShuffle();
}

bool GameServerService::AppDebug() const {
  return BuildConst::APP_DEBUG();
}

void GameServerService::AddBugLog(const std::string& text) {
  BugReporter::instance().AddLog(text);
}

void GameServerService::AddBugException(const std::string& message, const std::string& stackTrace) {
  BugReporter::instance().AddLog(message, stackTrace, engine::LogType::Exception);
}

void GameServerService::LoadLevelInGame(const std::string& message) {
  ErrorController::LoadLevelInGame(message);
}

void GameServerService::LoadLevelInLobby(const std::string& message) {
  ErrorController::LoadLevelInLobby(std::string_view(message));
}

void GameServerService::LoadLevelInLobbyDisconnect(int disconnectCause) {
  ErrorController::LoadLevelInLobby(disconnectCause);
}

void GameServerService::UpdateLife() {
  Life::instance().Update();
}

}  // namespace daifugo
