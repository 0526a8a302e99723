#pragma once
// What lower subsystems call of the game-server client: the account record, the server switches,
// the build's debug switch, the icon cache, the bug report, the error scene and the heart record.
// Every method has one comment line and no body: services::AbsentGameServer is the implementation
// in force until the app installs the real one (no account, no icon, the engine log).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Task.h"
#include "services/Account.h"

namespace engine {
class Object;
class Texture;
}  // namespace engine

namespace daifugo::services {

class GameServer {
 public:
  using Icon = std::shared_ptr<engine::Texture>;

  virtual ~GameServer() = default;

  // The own account's user id, name, friend id and time lock.
  virtual Account OwnAccount() const = 0;
  // True while the server asks for the backward shuffle ("choose_shuffle" in its dated map).
  virtual bool BwChooseShuffle() const = 0;
  // The build's debug switch.
  virtual bool AppDebug() const = 0;
  // A user's cached icon (or the computer player's or block icon); none when nothing is known.
  virtual Icon GetIcon(const std::string& uniqueId) = 0;
  // A user's icon at once and a queued fetch whose result onUpdate gets later; none means the
  // caller shows the default icon.
  virtual Icon GetIcon(const std::string& uniqueId, std::function<void(Icon)> onUpdate) = 0;
  // Drops the pending icon updates of that user.
  virtual void CancelIcon(const std::string& uniqueId) = 0;
  // A pending icon update of one caller (0: none is pending).
  using IconTicket = std::uint64_t;
  // As GetIcon with onUpdate; *ticket names this caller's pending update, for CancelIconTicket.
  virtual Icon SubscribeIcon(const std::string& uniqueId, std::function<void(Icon)> onUpdate,
                             IconTicket* ticket) = 0;
  // Drops one caller's pending icon update; other callers waiting for that user keep theirs.
  virtual void CancelIconTicket(IconTicket ticket) = 0;
  // Marks that user's icon as blocked or not in the icon cache.
  virtual void IconCacheSetBlock(const std::string& userId, bool block) = 0;
  // An entry of log type "Log" for the bug report.
  virtual void AddBugLog(const std::string& text) = 0;
  // An entry of log type "Exception" (message and stack) for the bug report.
  virtual void AddBugException(const std::string& message, const std::string& stackTrace) = 0;
  // Leaves online play for the error scene with that message (empty: the generic text).
  virtual void LoadLevelInGame(const std::string& message) = 0;
  // Leaves the lobby for the error scene with that message (empty: the generic text).
  virtual void LoadLevelInLobby(const std::string& message) = 0;
  // Leaves the lobby for the error scene after a disconnect of that cause.
  virtual void LoadLevelInLobbyDisconnect(int disconnectCause) = 0;
  // Refills the heart record before the next game.
  virtual void UpdateLife() = 0;
  // Loads the downloaded asset bundle of that name and calls ready with its picture; ready gets
  // none when no bundle store is there (the caller keeps the picture it ships with) and is not
  // called when the load fails. The task ends when the load has ended.
  virtual engine::Task LoadBundleTexture(const std::string& bundleName,
                                         std::function<void(Icon)> ready) = 0;
  // Places the heart display on that object.
  virtual void BuildLifeView(engine::Object& root) = 0;
};

}  // namespace daifugo::services
