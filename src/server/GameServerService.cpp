/*
 * Answers each call by passing it to the object that owns the data, and keeps no state of its own.
 * The icon calls share a pattern: IconCache::instance() may be null, in which case lookups return
 * null and the other icon calls do nothing. Values such as the account are read at the moment of
 * the call, so an answer is a snapshot.
 */
#include "server/GameServerService.h"

#include "server/AppServerData.h"
#include "server/AssetBundleManager.h"
#include "server/BugReporter.h"
#include "server/BuildConst.h"
#include "server/ErrorController.h"
#include "server/IconCache.h"
#include "server/Life.h"
#include "server/LifeView.h"
#include "server/ServerSwitch.h"

namespace daifugo {

GameServerService::GameServerService() {
  BugReporter::instance();
}

// The braces fill services::Account by position, so this order has to match the order of its
// fields.
services::Account GameServerService::OwnAccount() const {
  const AppServerData& data = AppServerData::instance();
  return {data.userId(), data.userName(), data.friendId(), data.isLockTime(), data.onlineTicket()};
}

bool GameServerService::BwChooseShuffle() const {
  return ServerSwitch::BwChooseShuffle();
}

bool GameServerService::AppDebug() const {
  return BuildConst::APP_DEBUG();
}

// Null means either that there is no cache or that no picture is known yet; this form starts no
// fetch.
GameServerService::Icon GameServerService::GetIcon(const std::string& uniqueId) {
  IconCache* cache = IconCache::instance();
  return cache != nullptr ? cache->GetIcon(uniqueId) : nullptr;
}

// The ticket is thrown away here, so this caller can be cancelled only by id, together with the
// others waiting for that id.
GameServerService::Icon GameServerService::GetIcon(const std::string& uniqueId,
                                                   std::function<void(Icon)> onUpdate) {
  IconTicket ticket = 0;
  return SubscribeIcon(uniqueId, std::move(onUpdate), &ticket);
}

// ticket must not be null. It is zeroed first, so it reads 0 when there is no cache or the picture
// was known at once, and CancelIconTicket has no effect for 0.
GameServerService::Icon GameServerService::SubscribeIcon(const std::string& uniqueId,
                                                         std::function<void(Icon)> onUpdate,
                                                         IconTicket* ticket) {
  *ticket = 0;
  IconCache* cache = IconCache::instance();
  return cache != nullptr ? cache->GetIcon(uniqueId, std::move(onUpdate), ticket) : nullptr;
}

void GameServerService::CancelIcon(const std::string& uniqueId) {
  if (IconCache* cache = IconCache::instance()) cache->CancelIcon(uniqueId);
}

void GameServerService::CancelIconTicket(IconTicket ticket) {
  if (IconCache* cache = IconCache::instance()) cache->CancelIcon(ticket);
}

void GameServerService::IconCacheSetBlock(const std::string& userId, bool block) {
  if (IconCache* cache = IconCache::instance()) cache->SetBlock(userId, block);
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

// ready is moved into the callback because the load can end after this call has returned. An asset
// without an atlas hands it null.
engine::Task GameServerService::LoadBundleTexture(const std::string& bundleName,
                                                  std::function<void(Icon)> ready) {
  AssetBundleManager* bundles = AssetBundleManager::instance();
  return bundles->LoadASync(bundleName,
                            [ready = std::move(ready)](const AssetBundleManager::Asset& asset) {
                              if (ready) ready(asset.atlas ? asset.atlas->texture() : nullptr);
                            });
}

void GameServerService::BuildLifeView(engine::Object& root) {
  LifeView::Build(root);
}

}  // namespace daifugo
