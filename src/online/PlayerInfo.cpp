/*
 * Keeps one roster entry, filled from a network member, a computer player, the local account or a
 * binary stream. Members are matched by unique id, which travels as the decimal nickname, while
 * the other personal settings travel as custom properties. The static methods publish the local
 * player's side of that exchange, and SetCustomProperties reads it back on the other machines.
 * Write and ReadWithoutUniqueId share one field order and must change together. Icons can arrive
 * later, through a callback that checks whether the entry still exists.
 */
#include "online/PlayerInfo.h"

#include <charconv>
#include <stdexcept>

#include "engine/net/NetClient.h"
#include "foundation/storage/Config.h"
#include "foundation/storage/SerializeUtil.h"
#include "online/JsonText.h"
#include "online/Props.h"
#include "online/RPCManager.h"
#include "rules/ArrayUtil.h"
#include "services/GameServer.h"
#include "services/Services.h"
#include "services/Social.h"

namespace daifugo {

// The shared cell holds this object's address. Icon callbacks keep only a weak reference to it, so
// they can tell when the entry is gone.
PlayerInfo::PlayerInfo() : alive_(std::make_shared<PlayerInfo*>(this)) {}

PlayerInfo::~PlayerInfo() {
  *alive_ = nullptr;
}

bool PlayerInfo::IsNpc(std::int32_t id, int& index) {
  // NPC ids count down from the largest 32-bit value, so 0x7FFFFFFF is index 0 and 0x7FFFFFFD is
  // index 2. Index 0 is also set for a human, so rely on the return value, not on the index.
  index = IsNpc(id) ? 0x7FFFFFFF - id : 0;
  return IsNpc(id);
}

void PlayerInfo::SetPc(const engine::net::MemberInfo& member, std::int32_t dfId) {
  // Kept for the comparison at the end, because uniqueId_ is overwritten before it.
  const std::int32_t before = uniqueId_;
  netPlayer_ = member.actor;
  dfId_ = dfId;
  uniqueId_ = ParseUniqueId(member.nickname).value_or(0);
  SetCustomProperties(member.properties);
  isOnline_ = true;
  if (uniqueId_ != before) {
    // UpdateIcon does nothing while an icon is held, so the former member's picture has to be
    // dropped first. With the same id the icon stays and no new request is made.
    icon_.reset();
    UpdateIcon();
  }
}

void PlayerInfo::SetNpc(int npcIndex, std::int32_t dfId, DfRule::EnumAI ai) {
  // Actor 0 marks an entry with no network member behind it.
  netPlayer_ = 0;
  uniqueId_ = CreateNpcId(npcIndex);
  dfId_ = dfId;
  name_ = std::string(NpcName(npcIndex, ai));
  point_ = 0;
  blockList_.clear();
  voiceChat_ = VoiceChat::OFF;
  openTefuda_ = true;
  icon_ = services::Services::Server().GetIcon(std::to_string(uniqueId_));
  isOnline_ = false;
}

void PlayerInfo::SetOwn(std::int32_t uniqueId, std::int32_t dfId, std::string name) {
  netPlayer_ = 0;
  uniqueId_ = uniqueId;
  dfId_ = dfId;
  name_ = std::move(name);
  point_ = 0;
  isOnline_ = true;
  openTefuda_ = true;
  voiceChat_ = VoiceChat::OFF;
  UpdateIcon();
}

void PlayerInfo::SetCustomProperties(const engine::net::PropertyTable& properties) {
  // An absent property falls back to a default, so a member who has published nothing yet has an
  // empty name, no blocks, a closed hand and is not ready.
  name_ = Props::String(properties, CUSTOM_PROP_KEY_NAME).value_or("");
  blockList_ = CreateBlockList(Props::String(properties, CUSTOM_PROP_KEY_BLOCKLIST).value_or(""));
  openTefuda_ = Props::Bool(properties, CUSTOM_PROP_KEY_OPEN_TEFUDA).value_or(false);
  isReady_ = Props::Bool(properties, CUSTOM_PROP_KEY_READY).value_or(false);
  const std::int32_t voice = Props::Int(properties, CUSTOM_PROP_KEY_VOICE_CHAT).value_or(0);
  // The number comes from another client, so it is checked before the cast: 2 is accepted, while 3
  // or -1 becomes OFF.
  voiceChat_ = voice >= 0 && voice <= 2 ? static_cast<VoiceChat>(voice) : VoiceChat::OFF;
}

void PlayerInfo::SetOnline(bool isOnline) {
  // Listeners are told only of a real change, so repeating the same state raises nothing.
  if (isOnline_ == isOnline) return;
  isOnline_ = isOnline;
  onChange_.Raise();
}

void PlayerInfo::UpdateIcon() {
  if (icon_) return;
  std::weak_ptr<PlayerInfo*> alive = alive_;
  // What GetIcon returns at once is shown meanwhile; if the callback runs later, it replaces that
  // icon and raises onChange_.
  icon_ = services::Services::Server().GetIcon(std::to_string(uniqueId_), [alive](auto icon) {
    auto self = alive.lock();
    // The lock fails once the entry is destroyed, and the null test covers a cell that outlives it
    // because someone still holds it.
    if (!self || *self == nullptr) return;
    (*self)->icon_ = std::move(icon);
    (*self)->onChange_.Raise();
  });
}

// alive_ and onChange_ remain this object's own: pending icon callbacks still reach the right
// entry, subscribers are not carried over, and no change is raised.
void PlayerInfo::CopyFrom(const PlayerInfo& other) {
  netPlayer_ = other.netPlayer_;
  uniqueId_ = other.uniqueId_;
  dfId_ = other.dfId_;
  name_ = other.name_;
  isOnline_ = other.isOnline_;
  icon_ = other.icon_;
  point_ = other.point_;
  blockList_.assign(other.blockList_.begin(), other.blockList_.end());
  openTefuda_ = other.openTefuda_;
  voiceChat_ = other.voiceChat_;
}

void PlayerInfo::Dispose() {
  blockList_.clear();
  onChange_.Clear();
}

// The field order is the stream format. The id comes first and is read by the caller, who passes
// it to ReadWithoutUniqueId for the rest.
void PlayerInfo::Write(BinaryWriter& writer) const {
  writer.WriteInt32(uniqueId_);
  // Only the low byte travels, so 0 to 255 survive the trip, while 300 would come back as 44.
  writer.WriteByte(static_cast<std::uint8_t>(dfId_ & 0xFF));
  writer.WriteString(name_);
  writer.WriteInt32(point_);
  // An NPC's record ends here. The reader stops at the same point, going by the id, and fills in
  // fixed values; otherwise the next record would be read from the wrong place.
  if (IsNpc(uniqueId_)) return;
  writer.WriteBool(isOnline_);
  ArrayUtil::Write(writer, blockList_);
  writer.WriteBool(openTefuda_);
  writer.WriteByte(static_cast<std::uint8_t>(voiceChat_));
}

void PlayerInfo::ReadWithoutUniqueId(BinaryReader& reader, std::int32_t uniqueId,
                                     const engine::net::NetRoom* room) {
  // The old icon belongs to another id. None is requested here, so the caller has to call
  // UpdateIcon when it wants the new one.
  if (uniqueId != uniqueId_) icon_.reset();
  uniqueId_ = uniqueId;
  dfId_ = reader.ReadByte();
  name_ = reader.ReadString();
  point_ = reader.ReadInt32();
  if (IsNpc(uniqueId)) {
    isOnline_ = false;
    blockList_.clear();
    openTefuda_ = true;
    voiceChat_ = VoiceChat::OFF;
    netPlayer_ = 0;
    return;
  }
  isOnline_ = reader.ReadBool();
  blockList_ = ArrayUtil::ReadList<std::int32_t>(reader);
  openTefuda_ = reader.ReadBool();
  const std::uint8_t voice = reader.ReadByte();
  voiceChat_ = voice <= 2 ? static_cast<VoiceChat>(voice) : VoiceChat::OFF;
  // The actor number is not in the stream, so it is looked up in the room by id; it is 0 when
  // there is no room or the member is not in it.
  const engine::net::MemberInfo* member = GetNetPlayer(room, uniqueId);
  netPlayer_ = member ? member->actor : 0;
}

const engine::net::MemberInfo* PlayerInfo::GetNetPlayer(const engine::net::NetRoom* room,
                                                        std::int32_t uniqueId) {
  if (room == nullptr) return nullptr;
  for (const auto& member : room->members) {
    // A nickname that does not parse gives an empty optional, which equals no number, not even 0.
    // The returned pointer refers into the room's member list and is good only while that list is
    // unchanged.
    if (ParseUniqueId(member.nickname) == uniqueId) return &member;
  }
  return nullptr;
}

std::optional<std::int32_t> PlayerInfo::ParseUniqueId(std::string_view nickname) {
  std::int32_t value = 0;
  const char* end = nickname.data() + nickname.size();
  const auto [ptr, ec] = std::from_chars(nickname.data(), end, value);
  // The whole text must be one number that fits 32 bits: "42" and "-5" pass, while "12a", " 42"
  // and "2147483648" do not.
  if (nickname.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

void PlayerInfo::SetupNetPlayerOwn(engine::net::NetClient& net) {
  // The nickname carries the id because other clients recognise a member by parsing it.
  net.SetNickname(std::to_string(RPCManager::GetUniqueId()));
  const Config& config = Config::instance();
  // The value types matter: readers ask for a string, a bool or a 32-bit integer by key. Ready
  // starts as false, so a flag from an earlier game does not carry over.
  net.SetLocalProperties({
      {std::string(CUSTOM_PROP_KEY_NAME), services::Services::Server().OwnAccount().userName},
      {std::string(CUSTOM_PROP_KEY_BLOCKLIST),
       CreateBlockListString(services::Services::Friends().BlockListIds())},
      {std::string(CUSTOM_PROP_KEY_OPEN_TEFUDA), config.tefudaOpen},
      {std::string(CUSTOM_PROP_KEY_READY), false},
      {std::string(CUSTOM_PROP_KEY_VOICE_CHAT), static_cast<std::int32_t>(config.voiceChat)},
  });
}

std::string PlayerInfo::CreateBlockListString(const std::vector<std::int32_t>& ids) {
  return SerializeUtil::Serialize([&ids](BinaryWriter& w) { ArrayUtil::Write(w, ids); });
}

// Reads the text made by CreateBlockListString. Since it comes from another client, damaged text
// gives an empty list instead of an exception, and a list longer than kBlockListMax is cut to that
// length.
std::vector<std::int32_t> PlayerInfo::CreateBlockList(std::string_view text) {
  std::vector<std::int32_t> ids;
  if (text.empty()) return ids;
  try {
    SerializeUtil::Deserialize(
        text, [&ids](BinaryReader& r) { ids = ArrayUtil::ReadList<std::int32_t>(r); });
  } catch (const std::exception&) {
    ids.clear();
  }
  if (ids.size() > static_cast<std::size_t>(kBlockListMax)) ids.resize(kBlockListMax);
  return ids;
}

namespace {

// Writes one key of the local member's table when it differs, and publishes the table.
template <class T>
void UpdateOwn(engine::net::NetClient& net, std::string_view key, T value) {
  const T* now = Props::Find<T>(net.localProperties(), key);
  if (now != nullptr && *now == value) return;
  // The full table is copied and one entry replaced, so the other properties are published again
  // unchanged.
  engine::net::PropertyTable table = net.localProperties();
  table.insert_or_assign(std::string(key), value);
  net.SetLocalProperties(table);
}

}  // namespace

void PlayerInfo::UpdateOpenTefudaOwn(engine::net::NetClient& net, bool tefudaOpen) {
  UpdateOwn(net, CUSTOM_PROP_KEY_OPEN_TEFUDA, tefudaOpen);
}

void PlayerInfo::UpdateEnableVoiceChatOwn(engine::net::NetClient& net, VoiceChat voiceChat) {
  UpdateOwn(net, CUSTOM_PROP_KEY_VOICE_CHAT, static_cast<std::int32_t>(voiceChat));
}

void PlayerInfo::UpdateReadyOwn(engine::net::NetClient& net, bool isReady) {
  // A missing key reads as false.
  const bool now = Props::Bool(net.localProperties(), CUSTOM_PROP_KEY_READY).value_or(false);
  // UpdateOwn alone would treat a missing key as a difference and publish false; this test avoids
  // that needless update.
  if (now == isReady) return;
  UpdateOwn(net, CUSTOM_PROP_KEY_READY, isReady);
}

bool PlayerInfo::isOwn() const {
  return uniqueId_ == RPCManager::GetUniqueId();
}

std::string PlayerInfo::ToJson() const {
  JsonText json;
  json.Int("uniqueId", uniqueId_).Int("dfId", dfId_).String("name", name_).Int("point", point_);
  // An NPC's object ends after its points, as in Write, so a consumer must not expect the
  // remaining keys there.
  if (!IsNpc(uniqueId_)) {
    json.Bool("isOnline", isOnline_).IntList("blockList", blockList_);
    json.Bool("openTefuda", openTefuda_).Bool("isReady", isReady_);
    json.Int("enableVoiceChat", static_cast<int>(voiceChat_));
  }
  return json.Text();
}

}  // namespace daifugo
