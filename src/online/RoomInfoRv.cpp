/*
 * Translates a room's rules and host details to and from the property table that the networking
 * service carries. An object starts either from local rules, to produce the options for a new
 * room, or from a listed room, whose table is parsed and whose rules are then rated against the
 * current ones. The static helpers answer questions on a bare table or list entry without building
 * an object. Reads go through Props, so most missing or mistyped values fall back quietly; a
 * missing owner id in GetUniqueIdOwner throws instead.
 */
#include "online/RoomInfoRv.h"

#include <algorithm>
#include <stdexcept>

#include "engine/net/NetClient.h"
#include "foundation/storage/SerializeUtil.h"
#include "online/CurrentLobbyMode.h"
#include "online/Guid.h"
#include "online/JsonText.h"
#include "online/MasterServerManager.h"
#include "online/Props.h"
#include "rules/ArrayUtil.h"
#include "rules/RateOfSameRule.h"
#include "rules/RuleString.h"
#include "services/GameServer.h"
#include "services/Services.h"

namespace daifugo {

RoomInfoRv::RoomInfoRv(const DfRule& rule) : rule_(rule), ruleString_(CreateRuleString(rule)) {}

// The order matters: parsing fills ruleString_, the rule is built from that text, and the rate
// needs the rule. The host id starts at 0 and stays so when the table has none.
RoomInfoRv::RoomInfoRv(const engine::net::RoomListEntry& hostData, const DfRule& currentRule)
    : hostData_(hostData), hostPlayerId_(0) {
  ParseCustomRoomProperties();
  rule_ = CreateRule(ruleString_);
  rateOfSameRule_ = RateOfSameRule::GetRate(rule_, currentRule);
}

// Gives a joined room the shape of a list entry, so the constructor and helpers for listed rooms
// work on it too. The player count is taken from the member list.
engine::net::RoomListEntry RoomInfoRv::ListEntryOf(const engine::net::NetRoom& room) {
  engine::net::RoomListEntry entry;
  entry.name = room.info.name;
  entry.playerCount = static_cast<std::int32_t>(room.members.size());
  entry.maxPlayers = room.info.maxPlayers;
  entry.isOpen = room.info.isOpen;
  entry.isVisible = room.info.isVisible;
  entry.properties = room.info.properties;
  return entry;
}

std::string RoomInfoRv::CreateRuleString(const DfRule& rule) {
  return RuleString::Create(rule, RuleFormOptions{services::Services::Server().BwChooseShuffle()});
}

DfRule RoomInfoRv::CreateRule(std::string_view ruleString) {
  return RuleString::Parse(ruleString);
}

engine::net::PropertyTable RoomInfoRv::CreateCustomRoomProperties() const {
  engine::net::PropertyTable table;
  table.emplace(PROP_KEY_RULE, ruleString_);
  // An id of -1 and an empty name mean unknown and are left out, so readers find no key instead of
  // a false value.
  if (hostPlayerId_ != -1) table.emplace(PROP_KEY_PLAYER_ID, hostPlayerId_);
  if (!hostPlayerName_.empty()) table.emplace(PROP_KEY_PLAYER_NAME, hostPlayerName_);
  if (CurrentLobbyMode::isZenkoku()) table.emplace(PROP_KEY_BLOCK_NEW_PLAYER, std::int32_t{0});
  return table;
}

// Needs hostData_ to be set, as it is dereferenced unchecked. A missing rule empties ruleString_,
// while a missing id or name leaves its member as it was.
void RoomInfoRv::ParseCustomRoomProperties() {
  const auto& table = hostData_->properties;
  ruleString_ = Props::String(table, PROP_KEY_RULE).value_or("");
  if (auto id = Props::Int(table, PROP_KEY_PLAYER_ID)) hostPlayerId_ = *id;
  if (auto name = Props::String(table, PROP_KEY_PLAYER_NAME)) hostPlayerName_ = *name;
}

engine::net::RoomOptions RoomInfoRv::CreateRoomOption() const {
  return MasterServerManager::CreateRoomOption(CreateCustomRoomProperties(), rule_.playerNum);
}

// Returns none for a room without a rule text, a difference the parsing constructor does not keep.
std::optional<std::string> RoomInfoRv::GetRuleString(const engine::net::RoomListEntry& hostData) {
  return Props::String(hostData.properties, PROP_KEY_RULE);
}

std::int32_t RoomInfoRv::GetUniqueIdOwner(const engine::net::RoomListEntry& hostData) {
  auto id = Props::Int(hostData.properties, PROP_KEY_PLAYER_ID);
  if (!id) throw std::out_of_range("room has no host id");
  return *id;
}

std::string RoomInfoRv::GetNameOwner(const engine::net::RoomListEntry& hostData) {
  return Props::String(hostData.properties, PROP_KEY_PLAYER_NAME).value_or("");
}

// The list is serialised to text to fit one property value. An empty list still writes the key,
// which closes the room to everybody instead of opening it.
void RoomInfoRv::SetPermissions(engine::net::PropertyTable& properties,
                                const std::vector<std::int32_t>& userIds) {
  properties.insert_or_assign(
      std::string(PROP_KEY_PERMISSIONS),
      SerializeUtil::Serialize([&userIds](BinaryWriter& w) { ArrayUtil::Write(w, userIds); }));
}

std::vector<std::int32_t> RoomInfoRv::GetPermission(const engine::net::PropertyTable& properties) {
  std::vector<std::int32_t> ids;
  const auto text = Props::String(properties, PROP_KEY_PERMISSIONS);
  if (!text) return ids;
  try {
    SerializeUtil::Deserialize(
        *text, [&ids](BinaryReader& r) { ids = ArrayUtil::ReadList<std::int32_t>(r); });
  } catch (const std::exception&) {
    // Drops anything assigned before the throw, so a damaged text admits nobody.
    ids.clear();
  }
  // An overlong list is discarded whole, not cut to the limit.
  if (ids.size() > static_cast<std::size_t>(kPermissionsMax)) ids.clear();
  return ids;
}

// Only the absence of the key means open to all; a key with an unreadable value still counts as
// restricted.
bool RoomInfoRv::IsPermissionAll(const engine::net::PropertyTable& properties) {
  return !Props::Has(properties, PROP_KEY_PERMISSIONS);
}

// False for everyone when there is no list, so callers need IsPermissionAll to recognise an open
// room.
bool RoomInfoRv::CheckPermission(const engine::net::PropertyTable& properties,
                                 std::int32_t uniqueId) {
  const auto ids = GetPermission(properties);
  return std::find(ids.begin(), ids.end(), uniqueId) != ids.end();
}

// The marker is a freshly generated id, which GetRoomId then returns in place of the room name. A
// second call replaces it.
void RoomInfoRv::SetPassword(engine::net::PropertyTable& properties) {
  properties.insert_or_assign(std::string(PROP_KEY_GUID), Guid::NewText());
}

bool RoomInfoRv::IsPasswordRoom(const engine::net::PropertyTable& properties) {
  return Props::Has(properties, PROP_KEY_GUID);
}

std::string RoomInfoRv::GetRoomId(const engine::net::RoomListEntry& hostData) {
  if (auto guid = Props::String(hostData.properties, PROP_KEY_GUID)) return *guid;
  return hostData.name;
}

bool RoomInfoRv::GetBlockNewPlayer(const engine::net::PropertyTable& properties) {
  // An empty optional never equals 1, so a missing or mistyped flag reads as not blocked, as does
  // any other number.
  return Props::Int(properties, PROP_KEY_BLOCK_NEW_PLAYER) == 1;
}

void RoomInfoRv::SetBlockNewPlayer(engine::net::NetClient& net, bool isBlock) {
  const engine::net::NetRoom* room = net.room();
  if (room == nullptr) return;
  // Works on a copy of the full table, so the other properties are sent along unchanged.
  engine::net::PropertyTable table = room->info.properties;
  table.insert_or_assign(std::string(PROP_KEY_BLOCK_NEW_PLAYER), std::int32_t{isBlock ? 1 : 0});
  net.SetRoomProperties(table);
}

std::string RoomInfoRv::roomId() const {
  if (hostData_) return GetRoomId(*hostData_);
  // Made on the first call and kept, so a room without a list entry reports the same id each time.
  if (roomIdStandalone_.empty()) roomIdStandalone_ = Guid::NewText();
  return roomIdStandalone_;
}

std::string RoomInfoRv::ToJson() const {
  JsonText json;
  if (hostData_) {
    JsonText host;
    host.String("name", hostData_->name).Int("playerCount", hostData_->playerCount);
    host.Int("maxPlayers", hostData_->maxPlayers).Bool("isOpen", hostData_->isOpen);
    json.Raw("hostData", host.Text());
  } else {
    // Raw writes the JSON literal null, not a quoted string.
    json.Raw("hostData", "null");
  }
  json.String("ruleString", ruleString_).Float("rateOfSameRule", rateOfSameRule_);
  json.Int("hostPlayerId", hostPlayerId_).String("hostPlayerName", hostPlayerName_);
  return json.Text();
}

}  // namespace daifugo
