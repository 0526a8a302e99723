// The master client's roster: newcomers, seats, block checks, members who leave, and the
// roster payload every other client replaces its copy with.
#include <algorithm>
#include <stdexcept>

#include "engine/net/NetClient.h"
#include "foundation/storage/SerializeUtil.h"
#include "online/CurrentLobbyMode.h"
#include "online/HubMatch.h"
#include "online/Props.h"
#include "online/RPCManager.h"
#include "online/RoomManager.h"
#include "rules/ArrayUtil.h"
#include "services/GameServer.h"
#include "services/Records.h"
#include "services/RoundRecord.h"
#include "services/Services.h"
#include "services/Social.h"

namespace daifugo {
namespace {

bool Holds(const std::vector<std::int32_t>& ids, std::int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

std::int32_t RoomManager::GetDfIdNotUsed() const {
  // Returns the lowest free seat: with four seats and 0, 1 and 3 held, it gives 2. When all are
  // held it throws, so callers check for room first.
  for (std::int32_t seat = 0; seat < RuleSeats(); ++seat) {
    const bool held = std::any_of(players.begin(), players.end(),
                                  [seat](const Record& r) { return r->dfId() == seat; });
    if (!held) return seat;
  }
  throw std::logic_error("dfId create error");
}

std::vector<PlayerInfo*> RoomManager::OfflinePlayersByRank() const {
  std::vector<PlayerInfo*> out;
  for (const Record& r : players) {
    if (!r->isOnline()) out.push_back(r.get());
  }
  const HubMatch& match = *hub().gameManager;
  // Compares the numeric rank values. std::sort does not keep the order of equal ranks, so nothing
  // may depend on which of two tied records comes first.
  std::sort(out.begin(), out.end(), [&match](const PlayerInfo* a, const PlayerInfo* b) {
    return static_cast<int>(match.RankOfSeat(a->dfId())) <
           static_cast<int>(match.RankOfSeat(b->dfId()));
  });
  return out;
}

void RoomManager::UpdatePlayers() {
  const engine::net::NetRoom* room = net().room();
  if (room == nullptr) return;
  // Works on a copy, so the loop does not depend on the room's own list staying unchanged during
  // the calls below.
  const std::vector<engine::net::MemberInfo> members = room->members;
  for (const auto& member : members) {
    const auto id = PlayerInfo::ParseUniqueId(member.nickname);
    if (!id) continue;  // the relay admits only user ids; anything else is no member of ours
    // A refused member can still be in the room's list while it leaves. Without this test, the
    // next newcomer's update would seat it.
    if (IsRefused(member.actor)) continue;
    if (PlayerInfo* known = GetPlayerInfoOfUniqueId(*id)) {
      // Someone who comes back finds the old record and with it the same seat or spectator place.
      known->SetOnline(true);
      continue;
    }
    PlayerInfo* record = nullptr;
    std::int32_t seat = -1;
    if (static_cast<std::int32_t>(players.size()) < RuleSeats()) {
      // The seat is chosen before the new record joins the list, so that record's own seat number
      // cannot count as held. Fewer players than seats means at least one is free.
      seat = GetDfIdNotUsed();
      players.push_back(std::make_shared<PlayerInfo>());
      record = players.back().get();
    } else if (RPCManager::isInRoom() && std::any_of(players.begin(), players.end(),
                                                     [](const Record& r) { return r->isNpc(); })) {
      // With the table full, a newcomer may take over a computer player's record, the first in
      // rank order. The record object stays in the list, so the order of players does not change.
      for (PlayerInfo* candidate : OfflinePlayersByRank()) {
        if (!candidate->isNpc()) continue;
        record = candidate;
        seat = candidate->dfId();
        break;
      }
    }
    // No seat was found: the member watches, with seat -1.
    if (record == nullptr) {
      audiences.push_back(std::make_shared<PlayerInfo>());
      record = audiences.back().get();
      seat = -1;
    }
    record->SetPc(member, seat);
    const services::RoundRecord* last = services::Services::Record().GetPlayDataLast(*id);
    // Points are carried over only when the history belongs to this same room. A score from
    // another room must not follow the member here.
    if (last != nullptr && roomInfo &&
        services::Services::Record().CheckSameRoomId(roomInfo->roomId())) {
      for (const auto& p : last->players()) {
        if (p.uniqueId == *id) record->SetPoint(p.pointOfGame);
      }
    }
    services::Services::Friends().SendAddPlayer(*record, seat == -1);
  }
}

RoomManager::BlockResult RoomManager::CheckBlock(const engine::net::MemberInfo& member) const {
  const std::int32_t id = PlayerInfo::ParseUniqueId(member.nickname).value_or(0);
  // Only an online record counts as a conflict. An offline one is the same user coming back, whom
  // UpdatePlayers puts online again. This check has to run before the newcomer is given a record,
  // or it would collide with itself.
  if (ExistsPlayers([id](const PlayerInfo& p) { return p.uniqueId() == id && p.isOnline(); })) {
    return BlockResult::ConfrictUserId;
  }
  if (CurrentLobbyMode::isFriends()) {
    if (CurrentLobbyMode::mode() == services::LobbyMode::Friends && net().room() != nullptr) {
      // Only the permitted ids, or else only the host's friends (known while the host is
      // master), may enter a friends room.
      const auto& properties = net().room()->info.properties;
      // The host may come back to a room with a permission list even if the list does not name the
      // host.
      const bool isHost = roomInfo && id == roomInfo->hostPlayerId();
      if (!RoomInfoRv::IsPermissionAll(properties)) {
        if (!isHost && !RoomInfoRv::CheckPermission(properties, id)) return BlockResult::Block;
      } else if (roomInfo && masterClientUniqueId == roomInfo->hostPlayerId() &&
                 roomInfo->hostPlayerId() == RPCManager::GetUniqueId() &&
                 !services::Services::Friends().IsFriend(id)) {
        return BlockResult::Block;
      }
    }
    // In friends and password rooms only the host's block list counts, and the lists of other
    // members are not looked at. If the host has no record here, nobody is blocked on this ground.
    const PlayerInfo* host = roomInfo ? GetPlayerInfoOfUniqueId(roomInfo->hostPlayerId()) : nullptr;
    return host != nullptr && Holds(host->blockList(), id) ? BlockResult::Block : BlockResult::None;
  }
  // Elsewhere one blocking member is enough, seated or watching. This direction is tested first,
  // so when both sides block each other the newcomer gets Block and not BlockedFrom.
  if (ExistsPlayers([id](const PlayerInfo& p) { return Holds(p.blockList(), id); })) {
    return BlockResult::Block;
  }
  const auto theirs = PlayerInfo::CreateBlockList(
      Props::String(member.properties, PlayerInfo::CUSTOM_PROP_KEY_BLOCKLIST).value_or(""));
  if (ExistsPlayers([&theirs](const PlayerInfo& p) { return Holds(theirs, p.uniqueId()); })) {
    return BlockResult::BlockedFrom;
  }
  return BlockResult::None;
}

void RoomManager::OnMemberEntered(const engine::net::MemberInfo& member) {
  AddUpdatePlayersLog();
  if (!IsMasterClient()) return;
  OnNewcomer(member);
}

void RoomManager::OnNewcomer(const engine::net::MemberInfo& member) {
  const auto id = PlayerInfo::ParseUniqueId(member.nickname);
  // The own entry is handled by InitJoinRoom. Until roomInfo is filled there is neither a rule nor
  // a host to check a newcomer against.
  if (!id || *id == RPCManager::GetUniqueId() || !roomInfo) return;
  const BlockResult block = CheckBlock(member);
  if (block != BlockResult::None) {
    Refuse(member, block);
    return;
  }
  // The roster goes out before SuccessJoinRoomRPC, so the newcomer already has a copy of it when
  // its room starts.
  UpdatePlayers();
  UpdateClientPlayers();
  std::string resume;
  if (RPCManager::isInGame()) {
    SetRoomVisibleInZenkoku();
    // A running game travels inside the admission call as a resume string. If the game scene is up
    // but no game exists yet, the newcomer gets a separate start call and the string stays empty.
    if (hub().gameManager->HasGame()) {
      resume = hub().gameManager->CreateResumeStr();
    } else {
      Send("StartGameRPC", engine::net::CallTarget::Actor, {}, member.actor);
    }
  }
  Send("SuccessJoinRoomRPC", engine::net::CallTarget::Actor, {resume, std::string()}, member.actor);
  // Sent last, because the newcomer's SuccessJoinRoom initialises its history, and rounds arriving
  // earlier would come before that.
  SendPlayDatas(member);
}

bool RoomManager::IsRefused(std::int32_t actor) const {
  return Holds(refusedActors_, actor);
}

void RoomManager::Refuse(const engine::net::MemberInfo& member, BlockResult block) {
  // Never seated, whatever joins after it.
  if (!IsRefused(member.actor)) refusedActors_.push_back(member.actor);
  Send("NotifyBlock", engine::net::CallTarget::Actor, {static_cast<std::int32_t>(block)},
       member.actor);
  // A random joiner of a nationwide room goes on to another room of its rule on the notice.
  // A friends or password room is closed to it at once: the relay delivers the notice ahead
  // of the close, so a client that follows it still learns why, and one that ignores it reads
  // nothing more of the room.
  if (CurrentLobbyMode::isFriends()) net().CloseConnection(member.actor);
}

bool RoomManager::IsAdmitted(std::int32_t uniqueId) const {
  return ExistsPlayers([uniqueId](const PlayerInfo& p) { return p.uniqueId() == uniqueId; });
}

void RoomManager::SendPlayDatas(const engine::net::MemberInfo& member) const {
  const services::Records& records = services::Services::Record();
  std::vector<const services::RoundRecord*> rounds;
  // In a nationwide room the newcomer gets just its own last round. In other rooms it gets the
  // history of the whole room.
  if (CurrentLobbyMode::isZenkoku()) {
    const auto id = PlayerInfo::ParseUniqueId(member.nickname).value_or(0);
    if (const services::RoundRecord* last = records.GetPlayDataLast(id)) rounds.push_back(last);
  } else {
    rounds = records.PlayDatas();
  }
  if (rounds.empty()) return;
  // The receiver refuses more than kPlayDatasMax rounds, so the oldest are dropped: of 120 rounds
  // the first 21 go and the last 99 are sent.
  if (rounds.size() > static_cast<std::size_t>(kPlayDatasMax)) {
    rounds.erase(rounds.begin(), rounds.end() - kPlayDatasMax);
  }
  BinaryWriter writer;
  // AddPlayDataRPC reads this same layout: a 32-bit count, then the records one after another with
  // no length between them.
  writer.WriteInt32(static_cast<std::int32_t>(rounds.size()));
  for (const services::RoundRecord* round : rounds)
    writer.WriteBytes(records.PlayDataBytes(*round));
  Send("AddPlayDataRPC", engine::net::CallTarget::Actor, {writer.TakeBytes()}, member.actor);
}

void RoomManager::OnMemberLeft(const engine::net::MemberInfo& member) {
  AddUpdatePlayersLog();
  // The own leave is known by actor: a stale duplicate of the same account leaving is another
  // member's leave.
  if (member.actor == net().localActor()) {
    FinishRoom();
    return;
  }
  const auto id = PlayerInfo::ParseUniqueId(member.nickname);
  if (!id) return;
  if (*id == masterClientUniqueId) {
    const engine::net::MemberInfo* now = net().MasterClient();
    // Updated before the listeners run, so they see the new master. It becomes 0 when there is no
    // master or its nickname is no user id.
    masterClientUniqueId = now ? PlayerInfo::ParseUniqueId(now->nickname).value_or(0) : 0;
    onChangeMasterClient.Raise();
    // This client was still waiting for the old master's admission, which can no longer come, so
    // the join is abandoned.
    if (!successJoinRoom) services::Services::Server().LoadLevelInGame("");
  }
  PlayerInfo* record = GetPlayerInfoOfUniqueId(*id);
  if (record == nullptr) return;
  // Every client marks the record offline, but only the master goes on to change the lists. The
  // others get the result with its next roster.
  record->SetOnline(false);
  if (!IsMasterClient()) return;
  if (UpdatePlayersOnDisconnect()) UpdateClientPlayers();
  if (RPCManager::isInGame()) SetRoomVisibleInZenkoku();
}

void RoomManager::RemoveFrom(Records& list, const PlayerInfo& record) {
  auto it = std::find_if(list.begin(), list.end(),
                         [&record](const Record& r) { return r.get() == &record; });
  if (it == list.end()) return;
  // The list may hold the last reference, and the caller's record would then dangle after the
  // erase.
  Record kept = *it;  // alive until disposed
  list.erase(it);
  kept->Dispose();
}

void RoomManager::RemovePlayer(PlayerInfo& record) {
  services::Services::Friends().SendRemovePlayer(record);
  // Keeps the record alive across both removals, since the second one still uses the reference.
  // The list that does not hold it is left unchanged.
  Record kept;
  for (Records* list : {&players, &audiences}) {
    for (const Record& r : *list) {
      if (r.get() == &record) kept = r;
    }
  }
  if (!kept) return;
  RemoveFrom(players, record);
  RemoveFrom(audiences, record);
}

bool RoomManager::UpdatePlayersOnDisconnect() {
  bool changed = false;
  // Collected first, because RemovePlayer erases from the list being walked.
  std::vector<PlayerInfo*> gone;
  for (const Record& r : audiences) {
    if (!r->isOnline()) gone.push_back(r.get());
  }
  for (PlayerInfo* r : gone) {
    RemovePlayer(*r);
    changed = true;
  }
  // Outside this state the seats are left as they are, and a player who dropped out keeps a seat
  // to return to. Only spectators have been removed by now.
  if (!RPCManager::isInRoom()) return changed;
  const bool anyOffline =
      std::any_of(players.begin(), players.end(), [](const Record& r) { return !r->isOnline(); });
  if (!anyOffline) return changed;
  // Split into two groups so that seats of people who left are filled before those of computer
  // players. With one such person, two computer players and two spectators, the first spectator
  // takes the person's seat, the second takes the first computer player's, and the other computer
  // player stays.
  std::vector<PlayerInfo*> humans;
  std::vector<PlayerInfo*> npcs;
  for (const Record& r : players) {
    if (r->isNpc()) {
      npcs.push_back(r.get());
    } else if (!r->isOnline()) {
      humans.push_back(r.get());
    }
  }
  for (PlayerInfo* human : humans) {
    if (audiences.empty()) {
      RemovePlayer(*human);
    } else {
      // The removal must be announced while the record still describes the old player. The next
      // call overwrites it with the spectator.
      services::Services::Friends().SendRemovePlayer(*human);
      AddPlayerFromAudiences(*human);
    }
  }
  for (PlayerInfo* npc : npcs) {
    // A computer player without a spectator to replace it keeps its seat, whereas a person who
    // left is removed above.
    if (audiences.empty()) break;
    services::Services::Friends().SendRemovePlayer(*npc);
    AddPlayerFromAudiences(*npc);
  }
  return true;
}

void RoomManager::ChangePlayer(PlayerInfo& seat, PlayerInfo& audience) {
  // CopyFrom also brings over the spectator's seat, which is -1 on the master, so the seat number
  // is saved and put back. The seat keeps its record object and only its content changes.
  const std::int32_t dfId = seat.dfId();
  seat.CopyFrom(audience);
  seat.SetDfId(dfId);
  seat.NotifyChange();
  services::Services::Friends().SendAddPlayer(seat, false);
  RemoveFrom(audiences, audience);
}

void RoomManager::AddPlayerFromAudiences(PlayerInfo& record) {
  if (audiences.empty()) return;
  // Spectators move up in arrival order. This copy of the pointer keeps the record alive while
  // ChangePlayer removes it from the list.
  Record first = audiences.front();
  ChangePlayer(record, *first);
}

// ---- the roster payload ----

std::string RoomManager::WritePlayers() const {
  return SerializeUtil::Serialize([this](BinaryWriter& w) {
    for (const Records* list : {&players, &audiences}) {
      // The seated list comes first and the spectators second, each led by its count. ReadList
      // takes the user id as the first value of each record, so Write has to begin with it.
      w.WriteInt32(static_cast<std::int32_t>(list->size()));
      for (const Record& r : *list) r->Write(w);
    }
  });
}

void RoomManager::ReadList(BinaryReader& reader, Records& list, std::int32_t countMax) {
  const std::int32_t count = reader.ReadInt32();
  // Checked before any record is made, so a damaged count cannot drive the loop.
  if (count < 0 || count > countMax) {
    throw DataError(DataError::Kind::OutOfRange, "roster count=" + std::to_string(count));
  }
  const engine::net::NetRoom* room = net().room();
  Records read;
  std::vector<bool> made;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t id = reader.ReadInt32();
    Record record;
    for (const Record& r : list) {
      // An old record may be used only once. If an id appears twice in the payload, the second
      // entry needs another record.
      const bool taken = std::find(read.begin(), read.end(), r) != read.end();
      if (!taken && r->uniqueId() == id) record = r;
    }
    made.push_back(!record);
    if (!record) record = std::make_shared<PlayerInfo>();
    record->ReadWithoutUniqueId(reader, id, room);
    read.push_back(record);
  }
  // A leftover record takes a new one's place, so views bound to it keep a live record.
  for (std::size_t i = 0; i < read.size(); ++i) {
    // With old ids 10 and 11 and a payload of 10 and 12, record 10 is reused and 12 is new. Record
    // 11 is left over, so it receives the content of 12 and takes its place, and the temporary
    // record is disposed.
    if (!made[i]) continue;
    for (const Record& old : list) {
      if (std::find(read.begin(), read.end(), old) != read.end()) continue;
      old->CopyFrom(*read[i]);
      read[i]->Dispose();
      read[i] = old;
      break;
    }
  }
  // What is still unused has no place in the new roster. With a payload of just 10, record 11 is
  // disposed here.
  for (const Record& old : list) {
    if (std::find(read.begin(), read.end(), old) == read.end()) old->Dispose();
  }
  list = std::move(read);
}

void RoomManager::ReadPlayers(std::string_view str) {
  // The payload is unpacked once into a buffer, because it is read twice below.
  std::vector<std::uint8_t> bytes;
  SerializeUtil::Deserialize(str,
                             [&bytes](BinaryReader& r) { bytes = r.ReadBytesUpTo(r.remaining()); });
  // There cannot be more spectators than members in the room. Without a room the limit is 0, and a
  // payload with any spectator is refused.
  const std::int32_t membersMax =
      net().room() ? static_cast<std::int32_t>(net().room()->members.size()) : 0;
  // A dry run over copies first: a damaged roster throws here and changes nothing.
  {
    Records playersCopy;
    Records audiencesCopy;
    BinaryReader dry(bytes);
    // The lists start empty, so each entry gets a new record and no live one is touched. The
    // limits are the same as in the real pass.
    ReadList(dry, playersCopy, kSeatsMax);
    ReadList(dry, audiencesCopy, membersMax);
  }
  BinaryReader reader(bytes);
  ReadList(reader, players, kSeatsMax);
  ReadList(reader, audiences, membersMax);
  // Listeners are told only after both lists are replaced, so none of them sees new seats beside
  // old spectators.
  for (Records* list : {&players, &audiences}) {
    for (const Record& r : *list) {
      r->UpdateIcon();
      r->NotifyChange();
    }
  }
}

}  // namespace daifugo
