#pragma once
// Every player card, chat line and list row gets a user's icon from here at once: from memory,
// the fixed picture of a computer player, the block picture of a blocked user, or the default
// picture while the real one is fetched. Fetches queued within 0.1 s go out as one "get_icon"
// per fetch type (split at the server's limit of ids a request, and asked again for the ids
// whose icons did not fit in an answer), one request after the other through the cache's one
// request object, and each waiting caller is called back when its picture arrives. Entries not
// looked up for an hour are dropped at the hourly sweep. Made from the resource template
// "Singletons/IconCache" and kept across scenes.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/render/Texture.h"
#include "foundation/storage/SingletonFromResource.h"
#include "server/ConnectorGetIcon.h"
#include "server/DeviceClock.h"

namespace daifugo {

class IconCache : public SingletonFromResource<IconCache> {
 public:
  using Icon = std::shared_ptr<engine::Texture>;
  using OnUpdate = std::function<void(Icon)>;
  using Ticket = std::uint64_t;

  static constexpr int ICON_SIZE = 128;
  static constexpr double kBatchSeconds = 0.1;
  static constexpr double kSweepSeconds = 3600.0;
  static constexpr int kNpcCount = 4;

  Icon icon_default;
  Icon icon_block;
  Icon icon_empty;
  std::vector<Icon> icon_npc;
  ConnectorGetIcon::Type currentGetType = ConnectorGetIcon::Type::All;

  // The picture known now, without fetching (the entry may be null: fetched at next lookup).
  Icon GetIcon(const std::string& uniqueId);
  // The picture known now; else the id is queued with onUpdate and the default is returned.
  Icon GetIcon(const std::string& uniqueId, OnUpdate onUpdate, Ticket* ticket = nullptr);
  // Drops every pending callback of that id.
  void CancelIcon(const std::string& uniqueId);
  // Drops one caller's pending callback.
  void CancelIcon(Ticket ticket);
  void SetBlock(const std::string& uniqueId, bool block);
  void SetModeAll() { currentGetType = ConnectorGetIcon::Type::All; }
  void SetModeFriend() { currentGetType = ConnectorGetIcon::Type::Friend; }
  void SetModeZenkoku() { currentGetType = ConnectorGetIcon::Type::Zenkoku; }
  // The user's newly chosen PNG under the own id, when it decodes.
  void UpdateCacheMine(std::string_view png);
  void ResetCacheMine();
  void Clear() { cache_.clear(); }
  // Drops the ids not looked up for more than an hour.
  void Sweep();

  bool Contains(const std::string& uniqueId) const { return cache_.contains(uniqueId); }
  std::size_t pendingCount(ConnectorGetIcon::Type type) const;
  ConnectorGetIcon* connector() const { return connectorGetIcon_.get(); }

  // A computer player's id (the four highest 32-bit values); its index in *index.
  static bool IsNpc(const std::string& uniqueId, int* index);
  // Registers the resource template the instance is made from (a screen's own one stays).
  static void RegisterTemplate();

 protected:
  void Awake() override;

 private:
  struct Waiting {
    Ticket ticket;
    OnUpdate onUpdate;
  };
  using Pending = std::map<std::string, std::vector<Waiting>>;

  void Queue(const std::string& uniqueId, OnUpdate onUpdate, Ticket ticket);
  void RunBatch();
  engine::Task Fetch(ConnectorGetIcon::Type type);
  // Hands the answer's pictures to their callers; the ids the answer left out.
  std::vector<std::string> Deliver(ConnectorGetIcon::Type type,
                                   const std::vector<std::string>& ids);
  Pending& PendingOf(ConnectorGetIcon::Type type) { return requestDic_[static_cast<int>(type)]; }

  std::map<std::string, Icon> cache_;
  std::map<std::string, DateTime> timeStamps_;
  std::map<int, Pending> requestDic_;
  engine::Ref<ConnectorGetIcon> connectorGetIcon_;
  Ticket lastTicket_ = 0;
};

}  // namespace daifugo
