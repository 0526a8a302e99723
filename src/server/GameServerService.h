#pragma once
// The game-server client's answers to what lower subsystems ask of it: the account record,
// the server switches, the build constants, the icon cache, the bug report, the error scene
// and the heart record.

#include "services/GameServer.h"

namespace daifugo {

class GameServerService : public services::GameServer {
 public:
  // Starts the bug reporter, so that every error of the engine's log from now on is kept.
  GameServerService();
  services::Account OwnAccount() const override;
  bool BwChooseShuffle() const override;
  bool AppDebug() const override;
  Icon GetIcon(const std::string& uniqueId) override;
  Icon GetIcon(const std::string& uniqueId, std::function<void(Icon)> onUpdate) override;
  Icon SubscribeIcon(const std::string& uniqueId, std::function<void(Icon)> onUpdate,
                     IconTicket* ticket) override;
  void CancelIcon(const std::string& uniqueId) override;
  void CancelIconTicket(IconTicket ticket) override;
  void IconCacheSetBlock(const std::string& userId, bool block) override;
  void AddBugLog(const std::string& text) override;
  void AddBugException(const std::string& message, const std::string& stackTrace) override;
  void LoadLevelInGame(const std::string& message) override;
  void LoadLevelInLobby(const std::string& message) override;
  void LoadLevelInLobbyDisconnect(int disconnectCause) override;
  void UpdateLife() override;
  engine::Task LoadBundleTexture(const std::string& bundleName,
                                 std::function<void(Icon)> ready) override;
  void BuildLifeView(engine::Object& root) override;
};

}  // namespace daifugo
