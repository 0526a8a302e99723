#pragma once
// One member of a room as online play sees it: a seated human, a computer player filling a
// seat, or a spectator. The master client keeps the authoritative lists and sends them to the
// others in the binary roster record written here; computer players exist only as records
// with reserved ids.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/NetTypes.h"
#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DfRule.h"
#include "services/RoomMember.h"

namespace engine::net {
class NetClient;
}

namespace daifugo {

class PlayerInfo : public services::RoomMember {
 public:
  enum class VoiceChat : std::int32_t { OFF = 0, ON = 1, Mute = 2 };

  static constexpr std::string_view CUSTOM_PROP_KEY_NAME = "0";
  static constexpr std::string_view CUSTOM_PROP_KEY_BLOCKLIST = "1";
  static constexpr std::string_view CUSTOM_PROP_KEY_OPEN_TEFUDA = "2";
  static constexpr std::string_view CUSTOM_PROP_KEY_READY = "4";
  static constexpr std::string_view CUSTOM_PROP_KEY_VOICE_CHAT = "5";
  // The seat byte of a spectator in the roster record.
  static constexpr std::uint8_t kAudienceSeatByte = 255;
  // A block list longer than this in a member's properties is cut there.
  static constexpr std::int32_t kBlockListMax = 1000;

  PlayerInfo();
  ~PlayerInfo() override;

  // ---- computer players (ids and names: services::RoomMember) ----
  static bool IsNpc(std::int32_t id) { return id > kNpcIdFloor; }
  // Also hands back the index (0 for a human).
  static bool IsNpc(std::int32_t id, int& index);

  // ---- filling the record ----
  // A human member of the room on seat `dfId` (-1 for a spectator).
  void SetPc(const engine::net::MemberInfo& member, std::int32_t dfId);
  void SetNpc(int npcIndex, std::int32_t dfId, DfRule::EnumAI ai);
  // The local user's record for the scripted tutorial.
  void SetOwn(std::int32_t uniqueId, std::int32_t dfId, std::string name);
  void SetCustomProperties(const engine::net::PropertyTable& properties);
  void SetOnline(bool isOnline);
  void NotifyChange() { onChange_.Raise(); }
  void UpdateIcon();
  // Everything but the ready flag and the listeners.
  void CopyFrom(const PlayerInfo& other);
  void Dispose();

  // ---- the roster record ----
  void Write(BinaryWriter& writer) const;
  // The rest of a record whose id was read already. `room` names the service's members, to
  // bind a human's record to its member.
  void ReadWithoutUniqueId(BinaryReader& reader, std::int32_t uniqueId,
                           const engine::net::NetRoom* room);
  // The first member of the room whose nickname is that id as decimal text.
  static const engine::net::MemberInfo* GetNetPlayer(const engine::net::NetRoom* room,
                                                     std::int32_t uniqueId);
  // The nickname as a user id, none when it is not a decimal int32.
  static std::optional<std::int32_t> ParseUniqueId(std::string_view nickname);

  // ---- the local member's properties ----
  // Nickname and the full member table, published before each lobby connection.
  static void SetupNetPlayerOwn(engine::net::NetClient& net);
  static std::string CreateBlockListString(const std::vector<std::int32_t>& ids);
  // The ids of a block-list string; a malformed one reads as empty.
  static std::vector<std::int32_t> CreateBlockList(std::string_view text);
  static void UpdateOpenTefudaOwn(engine::net::NetClient& net, bool tefudaOpen);
  static void UpdateEnableVoiceChatOwn(engine::net::NetClient& net, VoiceChat voiceChat);
  static void UpdateReadyOwn(engine::net::NetClient& net, bool isReady);

  // A debug map for bug reports, as JSON text.
  std::string ToJson() const;

  // ---- services::RoomMember ----
  std::int32_t uniqueId() const override { return uniqueId_; }
  std::int32_t dfId() const override { return dfId_; }
  const std::string& name() const override { return name_; }
  std::shared_ptr<engine::Texture> icon() const override { return icon_; }
  std::int32_t point() const override { return point_; }
  bool isOnline() const override { return isOnline_; }
  bool isReady() const override { return isReady_; }
  bool openTefuda() const override { return openTefuda_; }
  int voiceChat() const override { return static_cast<int>(voiceChat_); }
  std::int32_t netPlayer() const override { return netPlayer_; }
  engine::Event<>& onChange() override { return onChange_; }

  bool isOwn() const;
  const std::vector<std::int32_t>& blockList() const { return blockList_; }
  void SetDfId(std::int32_t dfId) { dfId_ = dfId; }
  void SetPoint(std::int32_t point) { point_ = point; }
  void SetNetPlayer(std::int32_t actor) { netPlayer_ = actor; }

 private:
  std::string name_;
  std::vector<std::int32_t> blockList_;
  bool openTefuda_ = false;
  std::int32_t netPlayer_ = 0;  // actor number; 0 = none
  std::int32_t uniqueId_ = 0;
  std::int32_t dfId_ = -1;
  bool isOnline_ = false;
  std::shared_ptr<engine::Texture> icon_;
  std::int32_t point_ = 0;
  engine::Event<> onChange_;
  bool isReady_ = false;
  VoiceChat voiceChat_ = VoiceChat::OFF;
  // Read by the icon callback: the record may be gone when the icon arrives.
  std::shared_ptr<PlayerInfo*> alive_;
};

}  // namespace daifugo
