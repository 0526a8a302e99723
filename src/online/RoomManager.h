#pragma once
// The roster of the current room: the seated members and computer players (players) and the
// spectators (audiences), and the room's description. It runs the join of every lobby mode;
// on the master client it admits newcomers, assigns seats, fills free seats with computer
// players, moves spectators, sends the roster and the scores, brings a newcomer into a running
// game and handles members who leave. Every other client holds a copy of the master's roster.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Task.h"
#include "engine/net/NetListener.h"
#include "online/MasterServerManager.h"
#include "online/PlayerInfo.h"
#include "online/RoomInfoRv.h"
#include "services/LobbyMode.h"

namespace daifugo::services {
class RoundRecord;
}

namespace daifugo {

class RPCManager;

class RoomManager : public engine::Component, public engine::net::NetListener {
 public:
  enum class BlockResult { None = 0, Block = 1, BlockedFrom = 2, ConfrictUserId = 3 };
  using Record = std::shared_ptr<PlayerInfo>;
  using Records = std::vector<Record>;
  using ResultCode = MasterServerManager::ResultCode;
  using OnFinish = MasterServerManager::OnFinish;

  static constexpr std::string_view kRoomGoneMessage =
      "部屋がなくなったため\r\n接続できませんでした。";
  static constexpr std::string_view kConflictMessage =
      "プレイヤー情報が競合したため\r\n接続に失敗しました。\r\n時間をおいて再接続してください。";
  static constexpr std::string_view kBlockMessage =
      "他のプレイヤーから\r\nブロックされたため、退室しました。";
  static constexpr std::string_view kBlockedFromMessage =
      "あなたがブロックしている\r\nプレイヤーがいたため退室しました。";
  // The most seats a table has, and the most round records one payload may carry.
  static constexpr std::int32_t kSeatsMax = 5;
  static constexpr std::int32_t kPlayDatasMax = 99;

  // The user's current rule of the rule sets (rule similarity).
  static DfRule CurrentRule();

  std::optional<RoomInfoRv> roomInfo;
  Records players;    // in the order they took a place
  Records audiences;  // in arrival order; seat -1 on the master
  engine::Event<> onUpdatePlayerInfo;
  engine::Event<> onChangeMasterClient;
  engine::Event<bool> onResultChangeFromAudience;
  engine::Event<const services::RoundRecord&> onUpdatePlayData;
  engine::net::DisconnectCause disconnectCause = engine::net::DisconnectCause::None;
  std::vector<std::string> blockedRoomNames;
  bool isRandomJoin = false;
  bool successJoinRoom = false;
  std::int32_t masterClientUniqueId = 0;

  // ---- joining ----
  void CreateRoom(const std::string& password, const DfRule& rule,
                  const std::function<void(engine::net::PropertyTable&)>& onCreateProp,
                  const std::string& joinProof = {});
  void CreateRoomWithPermission(const DfRule& rule, const std::vector<std::int32_t>& permissions);
  // The room's name and its join proof are drawn from the word's hash; the word itself is
  // kept only on this client.
  void CreateRoomWithPassword(const DfRule& rule, const std::string& password);
  // Joins the listed room of that word, or creates it when the lobby lists none.
  void ConnectToRoomWithPassword(const DfRule& rule, const std::string& password);
  // The offline room of a practice game, playing that rule (the lobby's current rule).
  void CreateRoomOfStandalone(const DfRule& rule);
  void ConnectToRoom(const engine::net::RoomListEntry& room);
  void ConnectToRoomRandom(const DfRule& rule);
  void ConnectToRoomRandomOnBlocked(const std::string& ruleString);
  // Rejoins a room after a restart or an invitation; onFinish(false) when it cannot. The
  // password is the word of an invitation to a password room, for the join line.
  engine::Task ResumeRoom(std::string roomId, std::function<void(bool)> onFinish,
                          std::string password = {});
  // Publishes the own member and connects to the lobby; a lost connection leaves its cause.
  engine::Task ConnectToLobby(std::string lobbyName, OnFinish onFinish);
  // The lobby's name of a mode: the server's mode text, "_", the mode's name.
  static std::string LobbyName(std::string_view serverMode, services::LobbyMode mode);

  // ---- leaving ----
  static void LeaveRoom(OnFinish onFinish);
  static void LeaveLobby();

  // ---- roster queries and upkeep ----
  bool isAudience() const;
  PlayerInfo* FindPlayers(const std::function<bool(const PlayerInfo&)>& predicate) const;
  PlayerInfo* GetPlayerInfoOfUniqueId(std::int32_t uniqueId) const;
  bool ExistsPlayers(const std::function<bool(const PlayerInfo&)>& predicate) const;
  void Clear();
  // Stops the in-room notifications until the next join.
  void FinishRoom();
  // Master: the roster to every other client, then the local listeners and the history.
  void UpdateClientPlayers();
  std::string ToJson() const;

  // ---- the roster payload ----
  std::string WritePlayers() const;
  // Replaces both lists from a roster; a damaged one throws and changes nothing.
  void ReadPlayers(std::string_view str);

  // ---- networked calls received (their senders already checked) ----
  void NotifyBlock(std::int32_t blockResultInt);
  void SuccessJoinRoomRPC(const std::string& resumeStr, const std::string& playDataStr);
  void AddPlayDataRPC(const engine::net::Bytes& playDatasBa);
  void UpdatePlayerInfoToClientRPC(const std::string& str);
  void ChangeFromAudienceRPC(std::int32_t uniqueIdAudience, std::int32_t uniqueIdPlayer);
  void OnResultChangeFromAudienceRPC(bool result);
  void ChangeToAudienceRPC(std::int32_t uniqueId);
  void UpdateScoreRPC(const std::string& playDataStr);

  // ---- the master's roster ----
  void UpdatePlayers();
  BlockResult CheckBlock(const engine::net::MemberInfo& member) const;
  // The master turned that member of the room away (by actor; a later join is a new actor).
  bool IsRefused(std::int32_t actor) const;
  // A record of the roster (seated or watching) holds that user id: a chat line or a call
  // about a member from anyone else comes from no member this room admitted.
  bool IsAdmitted(std::int32_t uniqueId) const;
  bool UpdatePlayersOnDisconnect();
  void AddPlayerFromAudiences(PlayerInfo& record);
  std::int32_t GetDfIdNotUsed() const;

  // ---- computer fill-ins, spectators, scores ----
  void StartGame();
  bool IsCreatedPlayers() const;
  void CreatePlayerInfoNPC();
  int GetNpcIndexNotUsed() const;
  // The index search from a uniform number r in [0, 1] over the ids held by computer players.
  static int NpcIndexNotUsed(float r, const std::vector<std::int32_t>& playerIds);
  void SetRoomVisibleInZenkoku();
  // Master only: room property "5" when it differs.
  static void SetBlockNewPlayer(bool isBlock);
  bool IsUpdatedAudience() const;
  void UpdateAudience();
  void ChangeFromAudience(std::int32_t uniqueIdNpc);
  void ChangeToAudience();
  void UpdateScore(const services::RoundRecord& playData);
  void UpdatePoint(const services::RoundRecord& playData);
  // Offline records of players by engine rank, unranked first.
  std::vector<PlayerInfo*> OfflinePlayersByRank() const;

  // ---- the service's in-room notifications ----
  void OnMemberEntered(const engine::net::MemberInfo& member) override;
  void OnMemberLeft(const engine::net::MemberInfo& member) override;
  void OnMemberPropertiesChanged(const engine::net::MemberInfo& member,
                                 const engine::net::PropertyTable& changed) override;

 private:
  RPCManager& hub() const;
  engine::net::NetClient& net() const;
  MasterServerManager& master() const;
  bool IsMasterClient() const;
  std::int32_t RuleSeats() const;
  // Sends a call when connected; false otherwise.
  bool Send(std::string_view method, engine::net::CallTarget target,
            const engine::net::CallArgs& args, std::int32_t actor = 0) const;
  void BeginJoin(bool randomJoin);
  void OnFinishJoinRoom(ResultCode result);
  void InitJoinRoom();
  void SuccessJoinRoom();
  void OnNewcomer(const engine::net::MemberInfo& member);
  // The master's answer to a newcomer the room does not admit.
  void Refuse(const engine::net::MemberInfo& member, BlockResult block);
  void SendPlayDatas(const engine::net::MemberInfo& member) const;
  void ChangePlayer(PlayerInfo& seat, PlayerInfo& audience);
  void RemovePlayer(PlayerInfo& record);
  void RemoveFrom(Records& list, const PlayerInfo& record);
  void AddUpdatePlayersLog() const;
  std::vector<services::RoomMember*> Members(const Records& list) const;
  void UpdateHistoryPlayers() const;
  void ReadList(BinaryReader& reader, Records& list, std::int32_t countMax);

  bool receiving_ = true;
  // Actors the master turned away in this room.
  std::vector<std::int32_t> refusedActors_;
  std::string typedPassword_;
  // The rule of the offline room being created.
  DfRule standaloneRule_;
};

}  // namespace daifugo
