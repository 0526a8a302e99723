#pragma once
// The game-server client in force while the app has installed none (no account, no icon, the
// engine log): the interface's safe answers, and a log line for each duty that cannot be done.
// Test fakes derive from it and override what they need.

#include "services/GameServer.h"

namespace daifugo::services {

class AbsentGameServer : public GameServer {
 public:
  Account OwnAccount() const override;
  bool BwChooseShuffle() const override;
  bool AppDebug() const override;
  Icon GetIcon(const std::string& uniqueId) override;
  Icon GetIcon(const std::string& uniqueId, std::function<void(Icon)> onUpdate) override;
  void CancelIcon(const std::string& uniqueId) override;
  Icon SubscribeIcon(const std::string& uniqueId, std::function<void(Icon)> onUpdate,
                     IconTicket* ticket) override;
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

}  // namespace daifugo::services
