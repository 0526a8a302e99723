#pragma once
// The app's description of a room: made from a rule (a room about to be created) or from a
// room of the service (listed in the lobby, or the current one). It holds the readers and
// writers of the room's custom properties "0" to "5".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/NetTypes.h"
#include "rules/DfRule.h"

namespace engine::net {
class NetClient;
struct NetRoom;
}  // namespace engine::net

namespace daifugo {

class RoomInfoRv {
 public:
  static constexpr std::string_view PROP_KEY_RULE = "0";
  static constexpr std::string_view PROP_KEY_PLAYER_ID = "1";
  static constexpr std::string_view PROP_KEY_PLAYER_NAME = "2";
  static constexpr std::string_view PROP_KEY_PERMISSIONS = "3";
  static constexpr std::string_view PROP_KEY_GUID = "4";
  static constexpr std::string_view PROP_KEY_BLOCK_NEW_PLAYER = "5";
  // A permission list longer than a room can hold members is refused as damaged.
  static constexpr std::int32_t kPermissionsMax = 1000;

  // A room about to be created.
  explicit RoomInfoRv(const DfRule& rule);
  // A room of the service; `currentRule` is the user's own rule, for the similarity.
  RoomInfoRv(const engine::net::RoomListEntry& hostData, const DfRule& currentRule);
  // The current room as a listed-room record.
  static engine::net::RoomListEntry ListEntryOf(const engine::net::NetRoom& room);

  // ---- the rule string ----
  static std::string CreateRuleString(const DfRule& rule);
  static DfRule CreateRule(std::string_view ruleString);

  // ---- room keys ----
  engine::net::PropertyTable CreateCustomRoomProperties() const;
  void ParseCustomRoomProperties();
  engine::net::RoomOptions CreateRoomOption() const;
  static std::optional<std::string> GetRuleString(const engine::net::RoomListEntry& hostData);
  // Key "1"; throws when it is missing.
  static std::int32_t GetUniqueIdOwner(const engine::net::RoomListEntry& hostData);
  static std::string GetNameOwner(const engine::net::RoomListEntry& hostData);
  static void SetPermissions(engine::net::PropertyTable& properties,
                             const std::vector<std::int32_t>& userIds);
  // The ids in "3": empty when absent or damaged.
  static std::vector<std::int32_t> GetPermission(const engine::net::PropertyTable& properties);
  static bool IsPermissionAll(const engine::net::PropertyTable& properties);
  static bool CheckPermission(const engine::net::PropertyTable& properties, std::int32_t uniqueId);
  // Marks a password room: "4" := a new GUID. The room's name is the hashed word.
  static void SetPassword(engine::net::PropertyTable& properties);
  static bool IsPasswordRoom(const engine::net::PropertyTable& properties);
  static std::string GetRoomId(const engine::net::RoomListEntry& hostData);
  static bool GetBlockNewPlayer(const engine::net::PropertyTable& properties);
  // "5" := 1 or 0 in the current room's table, then the whole table sent to the service.
  static void SetBlockNewPlayer(engine::net::NetClient& net, bool isBlock);

  const std::optional<engine::net::RoomListEntry>& hostData() const { return hostData_; }
  const DfRule& rule() const { return rule_; }
  const std::string& ruleString() const { return ruleString_; }
  float rateOfSameRule() const { return rateOfSameRule_; }
  std::int32_t hostPlayerId() const { return hostPlayerId_; }
  const std::string& hostPlayerName() const { return hostPlayerName_; }
  void SetHost(std::int32_t id, std::string name) {
    hostPlayerId_ = id;
    hostPlayerName_ = std::move(name);
  }
  // The word this client typed or received with an invitation; never the room's name.
  const std::string& password() const { return password_; }
  void SetTypedPassword(std::string word) { password_ = std::move(word); }
  std::string roomId() const;
  std::int32_t playerCount() const { return hostData_ ? hostData_->playerCount : 0; }
  std::int32_t maxPlayers() const { return rule_.playerNum; }
  std::string ToJson() const;

 private:
  std::optional<engine::net::RoomListEntry> hostData_;
  DfRule rule_;
  std::string ruleString_;
  float rateOfSameRule_ = 1;
  std::int32_t hostPlayerId_ = -1;
  std::string hostPlayerName_;
  mutable std::string roomIdStandalone_;
  std::string password_;
};

}  // namespace daifugo
