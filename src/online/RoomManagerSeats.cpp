// The master client's duties around the rounds: computer fill-ins, the nationwide room's
// visibility, spectators taking and giving up seats, and the round scores.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/net/NetClient.h"
#include "foundation/storage/SerializeUtil.h"
#include "online/CurrentLobbyMode.h"
#include "online/RPCManager.h"
#include "online/RoomManager.h"
#include "services/Records.h"
#include "services/RoundRecord.h"
#include "services/Services.h"

namespace daifugo {

// Empty seats become computer players first, and the roster goes out to the clients only when some
// were added. The visibility step runs either way, since it counts people and not computer
// players.
void RoomManager::StartGame() {
  if (!IsCreatedPlayers()) {
    CreatePlayerInfoNPC();
    UpdateClientPlayers();
  }
  SetRoomVisibleInZenkoku();
}

bool RoomManager::IsCreatedPlayers() const {
  return static_cast<std::int32_t>(players.size()) >= RuleSeats();
}

// Each pass appends its record before the next one picks an index, so the next pick sees the one
// just taken. With four rule seats and two records present the loop runs twice. Without room info
// the level falls back to Normal.
void RoomManager::CreatePlayerInfoNPC() {
  const DfRule::EnumAI ai = roomInfo ? roomInfo->rule().ai : DfRule::EnumAI::Normal;
  while (static_cast<std::int32_t>(players.size()) < RuleSeats()) {
    auto record = std::make_shared<PlayerInfo>();
    record->SetNpc(GetNpcIndexNotUsed(), GetDfIdNotUsed(), ai);
    players.push_back(std::move(record));
  }
}

int RoomManager::GetNpcIndexNotUsed() const {
  std::vector<std::int32_t> ids;
  for (const Record& r : players) ids.push_back(r->uniqueId());
  return NpcIndexNotUsed(engine::Random::value(), ids);
}

// Probes the four indices in a ring from a start derived from r and returns the first whose id is
// not in playerIds. With r = 0.3, ceil(1.2) gives start 2 and the order 2, 3, 0, 1; if 2 is taken,
// the result is 3.
int RoomManager::NpcIndexNotUsed(float r, const std::vector<std::int32_t>& playerIds) {
  // The remainder folds the top of the range back: an r above 0.75 rounds up to 4 and starts at 0,
  // as r = 0 does.
  const int start = static_cast<int>(std::ceil(4.0f * r)) % 4;
  for (int i = 0; i < 4; ++i) {
    const int index = (start + i) % 4;
    const std::int32_t id = PlayerInfo::CreateNpcId(index);
    if (std::find(playerIds.begin(), playerIds.end(), id) == playerIds.end()) return index;
  }
  // All four indices are in use, so no valid result exists; the exception lists the ids that were
  // compared.
  std::string text;
  for (std::size_t i = 0; i < playerIds.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(playerIds[i]);
  }
  throw std::logic_error("playerIds=" + text);
}

void RoomManager::SetRoomVisibleInZenkoku() {
  const engine::net::NetRoom* room = net().room();
  if (!CurrentLobbyMode::isZenkoku() || room == nullptr) return;
  // Computer players are left out of the count, while a dropped member still counts until the
  // record is replaced or removed. With a maximum of 4, three people, one computer player and one
  // spectator make 4, which blocks new players.
  const auto humans =
      std::count_if(players.begin(), players.end(), [](const Record& r) { return !r->isNpc(); });
  const auto total = humans + static_cast<std::ptrdiff_t>(audiences.size());
  SetBlockNewPlayer(total >= room->info.maxPlayers);
}

void RoomManager::SetBlockNewPlayer(bool isBlock) {
  RPCManager* h = RPCManager::instance();
  if (h == nullptr) return;
  engine::net::NetClient& net = h->net();
  const engine::net::NetRoom* room = net.room();
  // Only the master writes it, so no late round result reopens a full room.
  if (room == nullptr || !(net.IsMasterClient() || net.IsOfflineMode())) return;
  // An unchanged value ends here, so repeated calls cause neither a log line nor another property
  // write.
  if (RoomInfoRv::GetBlockNewPlayer(room->info.properties) == isBlock) return;
  engine::Logger::Write(engine::LogType::Log, std::string("room manager: the room takes ") +
                                                  (isBlock ? "no new players" : "new players"));
  RoomInfoRv::SetBlockNewPlayer(net, isBlock);
}

// With no spectators there is nobody to move up, so the roster counts as settled even with a
// member offline.
bool RoomManager::IsUpdatedAudience() const {
  return audiences.empty() ||
         std::all_of(players.begin(), players.end(), [](const Record& r) { return r->isOnline(); });
}

void RoomManager::UpdateAudience() {
  if (!IsMasterClient()) return;
  bool changed = false;
  for (PlayerInfo* record : OfflinePlayersByRank()) {
    // The list is tested again for each record: while spectators remain they take the offline
    // seats, in the order of the ranked list. Once it is empty, offline people are removed and
    // computer players stay.
    if (!audiences.empty()) {
      AddPlayerFromAudiences(*record);
      changed = true;
    } else if (!record->isNpc()) {
      RemovePlayer(*record);
      changed = true;
    }
  }
  if (changed) UpdateClientPlayers();
}

// The master runs the handler directly, others ask it by message. Either way the answer arrives
// later or at once through onResultChangeFromAudience, not as a return value.
void RoomManager::ChangeFromAudience(std::int32_t uniqueIdNpc) {
  const std::int32_t own = RPCManager::GetUniqueId();
  if (IsMasterClient()) {
    ChangeFromAudienceRPC(own, uniqueIdNpc);
    return;
  }
  Send("ChangeFromAudienceRPC", engine::net::CallTarget::Master, {own, uniqueIdNpc});
}

void RoomManager::ChangeFromAudienceRPC(std::int32_t uniqueIdAudience,
                                        std::int32_t uniqueIdPlayer) {
  if (!IsMasterClient()) return;
  bool result = false;
  if (RPCManager::isInGame()) {
    PlayerInfo* audience = nullptr;
    for (const Record& r : audiences) {
      if (r->uniqueId() == uniqueIdAudience) audience = r.get();
    }
    PlayerInfo* seat = nullptr;
    for (const Record& r : players) {
      if (r->uniqueId() == uniqueIdPlayer) seat = r.get();
    }
    // The requested id may no longer be seated, so the first computer player's seat serves
    // instead. An id that is still seated gets no such substitute, even if its seat turns out to
    // be refused below.
    if (seat == nullptr) {
      for (const Record& r : players) {
        if (seat == nullptr && r->isNpc()) seat = r.get();
      }
    }
    // Only a computer player's or a dropped member's seat can be taken.
    if (seat != nullptr && !seat->isNpc() && seat->isOnline()) seat = nullptr;
    if (audience != nullptr && seat != nullptr) {
      ChangePlayer(*seat, *audience);
      UpdateClientPlayers();
      result = true;
    }
  }
  // Refusals are answered too, including a request outside a game. The master's own request is
  // answered locally; another's goes only to that member, and is dropped if the member is no
  // longer found in the room.
  if (uniqueIdAudience == RPCManager::GetUniqueId()) {
    OnResultChangeFromAudienceRPC(result);
    return;
  }
  const engine::net::MemberInfo* member = PlayerInfo::GetNetPlayer(net().room(), uniqueIdAudience);
  if (member != nullptr) {
    Send("OnResultChangeFromAudienceRPC", engine::net::CallTarget::Actor, {result}, member->actor);
  }
}

void RoomManager::OnResultChangeFromAudienceRPC(bool result) {
  onResultChangeFromAudience.Raise(result);
}

void RoomManager::ChangeToAudience() {
  const std::int32_t own = RPCManager::GetUniqueId();
  if (IsMasterClient()) {
    ChangeToAudienceRPC(own);
    return;
  }
  Send("ChangeToAudienceRPC", engine::net::CallTarget::Master, {own});
}

// Needs at least one spectator to take over the seat; otherwise the request ends without a reply.
void RoomManager::ChangeToAudienceRPC(std::int32_t uniqueId) {
  if (!IsMasterClient() || audiences.empty()) return;
  PlayerInfo* seat = nullptr;
  for (const Record& r : players) {
    if (r->uniqueId() == uniqueId) seat = r.get();
  }
  if (seat == nullptr) return;
  auto copy = std::make_shared<PlayerInfo>();
  // The copy must be taken before the seat's record is handed to the replacement, and it joins the
  // spectators only afterwards, so the leaving player is not among the candidates for the same
  // seat.
  copy->CopyFrom(*seat);
  copy->SetDfId(-1);
  AddPlayerFromAudiences(*seat);
  audiences.push_back(std::move(copy));
  UpdateClientPlayers();
}

void RoomManager::UpdateScore(const services::RoundRecord& playData) {
  if (!IsMasterClient()) return;
  const auto bytes = services::Services::Record().PlayDataBytes(playData);
  const std::string text =
      SerializeUtil::Serialize([&bytes](BinaryWriter& w) { w.WriteBytes(bytes); });
  Send("UpdateScoreRPC", engine::net::CallTarget::Others, {text});
}

// Runs on the receivers, as the master sends to the others only. Data that does not parse is
// dropped before anything is stored, so records, points and listeners stay in step.
void RoomManager::UpdateScoreRPC(const std::string& playDataStr) {
  std::vector<std::uint8_t> bytes;
  SerializeUtil::Deserialize(playDataStr,
                             [&bytes](BinaryReader& r) { bytes = r.ReadBytesUpTo(r.remaining()); });
  std::size_t used = 0;
  const auto record = services::Services::Record().ReadPlayData(bytes, used);
  if (!record) return;
  services::Services::Record().AddPlayData(*record, true);
  UpdatePoint(*record);
  onUpdatePlayData.Raise(*record);
}

// Matches by user id and not by position; a seated player without an entry keeps the previous
// points.
void RoomManager::UpdatePoint(const services::RoundRecord& playData) {
  const auto entries = playData.players();
  for (const Record& r : players) {
    for (const auto& entry : entries) {
      if (entry.uniqueId == r->uniqueId()) r->SetPoint(entry.pointOfGame);
    }
  }
}

}  // namespace daifugo
