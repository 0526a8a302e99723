/*
 * Supplies bodies for some pure virtual methods, which implementations can reach by a qualified
 * call; they log, or answer at once.
 */
#include "services/GameServer.h"

#include "engine/Log.h"
#include "services/AbsentReader.h"

namespace daifugo::services {

void GameServer::AddBugLog(const std::string& text) {
  engine::LogWarning(text);
}

void GameServer::AddBugException(const std::string& message, const std::string& stackTrace) {
  // An empty stack adds no line break: "A" alone logs "A", while "A" with stack "B" logs two
  // lines.
  engine::LogWarning(stackTrace.empty() ? message : message + "\n" + stackTrace);
}

void GameServer::LoadLevelInGame(const std::string& message) {
  engine::LogWarning("no error scene yet: " + message);
}

engine::Task GameServer::LoadBundleTexture(const std::string&, std::function<void(Icon)> ready) {
  if (ready) ready(nullptr);
  return {};
}

void GameServer::BuildLifeView(engine::Object&) {
  AbsentReader::ReportHook("heart display");
}

}  // namespace daifugo::services
