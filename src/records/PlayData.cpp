/*
 * Keeps one round's players and points, from the room members at its start to the scored result.
 * SetRoundResult matches the engine's seats to playerList by dfId, lets ScoreSeat fill in rank and
 * points, and sorts the list. Write and Read use the same field order, while ToJson and players()
 * give out converted copies. Running points come from the members and grow by the round's points
 * when it is scored.
 */
#include "records/PlayData.h"

#include <algorithm>
#include <stdexcept>

#include "engine/LocalClock.h"
#include "rules/ArrayUtil.h"
#include "rules/DataError.h"
#include "services/OnlinePlay.h"
#include "services/RoomMember.h"
#include "services/Services.h"

namespace daifugo {
namespace {

// The floor itself still counts as a human id; only ids above it are NPCs.
bool IsNpcId(std::int32_t uniqueId) {
  return uniqueId > services::RoomMember::kNpcIdFloor;
}

bool IsValidMode(std::uint8_t value) {
  // Relies on Standalone having the highest mode number; a mode numbered above it would be refused
  // on reading.
  return value <= static_cast<std::uint8_t>(PlayData::Mode::Standalone);
}

// A scored rank or a rank not given yet (written as 255).
bool IsValidRankByte(std::uint8_t value) {
  // Relies on DAIHINMIN having the highest number among the scored ranks.
  return value <= static_cast<std::uint8_t>(DfGameRank::DAIHINMIN) || value == 0xFF;
}

bool ScoresLikeZenkoku(PlayData::Mode mode) {
  return mode == PlayData::Mode::Zenkoku || mode == PlayData::Mode::Standalone;
}

bool ByRank(DfGameRank a, DfGameRank b) {
  return static_cast<int>(a) < static_cast<int>(b);
}

void WritePlayer(BinaryWriter& w, const PlayData::Player& p) {
  // XOR with the same key undoes itself, so ReadPlayer applies the identical step.
  w.WriteInt32(p.uniqueId ^ PlayData::KEY);
  w.WriteString(p.name);
  // Only the low byte is stored, so a dfId must lie between 0 and 255 to be read back unchanged.
  w.WriteByte(static_cast<std::uint8_t>(p.dfId));
  w.WriteByte(static_cast<std::uint8_t>(static_cast<int>(p.rank)));
  w.WriteInt32(p.pointOfRank);
  w.WriteInt32(p.pointOfBonus);
  w.WriteInt32(p.pointOfGame);
}

PlayData::Player ReadPlayer(BinaryReader& r) {
  PlayData::Player p;
  p.uniqueId = r.ReadInt32() ^ PlayData::KEY;
  p.name = r.ReadString();
  p.dfId = r.ReadByte();
  const std::uint8_t rank = r.ReadByte();
  // Checked before the cast, so an unknown byte raises DataError and never becomes a rank.
  if (!IsValidRankByte(rank)) {
    throw DataError(DataError::Kind::OutOfRange, "invalid rank=" + std::to_string(rank));
  }
  p.rank = rank == 0xFF ? DfGameRank::NONE : static_cast<DfGameRank>(rank);
  p.pointOfRank = r.ReadInt32();
  p.pointOfBonus = r.ReadInt32();
  p.pointOfGame = r.ReadInt32();
  return p;
}

}  // namespace

// Null members are skipped. Until the round is scored, each player keeps the default rank DAIFUGO
// and zero rank and bonus points, so the rank means nothing yet.
PlayData::PlayData(std::string id, const Members& playerInfos)
    : mode(services::Services::Online().Mode()),
      time(engine::LocalClock::NowTicks()),
      gameId(std::move(id)) {
  for (const services::RoomMember* member : playerInfos) {
    if (member == nullptr) continue;
    Player p;
    p.uniqueId = member->uniqueId();
    p.dfId = member->dfId();
    p.name = member->name();
    p.pointOfGame = member->point();
    playerList.push_back(std::move(p));
  }
}

void PlayData::Write(BinaryWriter& w) const {
  w.WriteByte(static_cast<std::uint8_t>(mode));
  w.WriteInt64(time);
  w.WriteString(gameId);
  w.WriteInt32(round);
  ArrayUtil::Write(w, playerList, WritePlayer);
}

void PlayData::Read(BinaryReader& r) {
  // The fields go into a local record, so an exception on the way leaves this one as it was.
  PlayData next;
  const std::uint8_t modeByte = r.ReadByte();
  if (!IsValidMode(modeByte)) {
    throw DataError(DataError::Kind::OutOfRange, "invalid mode=" + std::to_string(modeByte));
  }
  next.mode = static_cast<Mode>(modeByte);
  next.time = r.ReadInt64();
  next.gameId = r.ReadString();
  next.round = r.ReadInt32();
  next.playerList = ArrayUtil::ReadList(r, ReadPlayer);
  *this = std::move(next);
}

// Five seats give 5, 4, 3, 2, 1 from DAIFUGO to DAIHINMIN. With four seats HEIMIN gets 4 / 2 + 1 =
// 3, the same as FUGO. NONE throws, so each scored seat must have its rank.
std::int32_t PlayData::GetPointOfRnakZenkoku(DfGameRank rank, std::int32_t playerNum) {
  switch (rank) {
    case DfGameRank::DAIFUGO:
      return playerNum;
    case DfGameRank::FUGO:
      return playerNum - 1;
    case DfGameRank::HEIMIN:
      return playerNum / 2 + 1;
    case DfGameRank::HINMIN:
      return 2;
    case DfGameRank::DAIHINMIN:
      return 1;
    default:
      throw std::runtime_error("rank=" + RankName(rank));
  }
}

// The index is the number of humans, and that table has one entry for each of them, best first.
// The entries of each table add up to zero: four humans get 2, 1, -1, -2. The tables are static,
// so the reference stays valid.
const std::vector<std::int32_t>& PlayData::PointTableFriend(int humanCount) {
  static const std::vector<std::int32_t> kTables[] = {
      {}, {0}, {1, -1}, {1, 0, -1}, {2, 1, -1, -2}, {2, 1, 0, -1, -2},
  };
  if (humanCount < 0 || humanCount > 5) {
    throw std::runtime_error("playerNumPc=" + std::to_string(humanCount));
  }
  return kTables[humanCount];
}

// Call it once per record, after every seat has its rank: ScoreSeat adds to the running points, so
// a second call would count the round twice.
void PlayData::SetRoundResult(const DfGame& game) {
  round = game.roundCount;
  std::vector<const DfPlayer*> seats;
  for (const auto& seat : game.players) seats.push_back(seat.get());
  // The seats must be in rank order before scoring, because humans take the entries of the friend
  // table in the order they are visited.
  std::sort(seats.begin(), seats.end(),
            [](const DfPlayer* a, const DfPlayer* b) { return ByRank(a->rank, b->rank); });
  const int humans = static_cast<int>(std::count_if(
      playerList.begin(), playerList.end(), [](const Player& p) { return !IsNpcId(p.uniqueId); }));
  // Called only for its exception, in every mode, so that too many humans are refused before any
  // player has been scored.
  PointTableFriend(humans);  // refuses more humans than a table has seats
  int humanIndex = 0;
  for (const DfPlayer* seat : seats) {
    auto player = std::find_if(playerList.begin(), playerList.end(),
                               [seat](const Player& p) { return p.dfId == seat->id; });
    // A seat without a player in the record is passed over.
    if (player != playerList.end()) ScoreSeat(*seat, *player, game, humans, humanIndex);
  }
  SortByRank();
}

// humanIndex is shared by all calls of one round and counts the humans scored so far, so the
// caller starts it at 0.
void PlayData::ScoreSeat(const DfPlayer& seat, Player& player, const DfGame& game, int humanCount,
                         int& humanIndex) {
  player.rank = seat.rank;
  if (ScoresLikeZenkoku(mode)) {
    const std::int32_t seats = game.rule.playerNum;
    player.pointOfRank = GetPointOfRnakZenkoku(seat.rank, seats);
    // The bonus goes to a seat whose getRankZenkai is DAIHINMIN and which now has another rank. At
    // five seats, rising to HEIMIN gives 3 points and a bonus of 5, so 8 for the round.
    const bool risen =
        game.getRankZenkai(&seat) == DfGameRank::DAIHINMIN && seat.rank != DfGameRank::DAIHINMIN;
    player.pointOfBonus = risen ? seats : 0;
  } else {
    const std::vector<std::int32_t>& table = PointTableFriend(humanCount);
    const bool human = !IsNpcId(player.uniqueId);
    // An NPC gets 0 and does not use up an entry. With the order human, NPC, human, the table for
    // two humans gives 1, 0, -1.
    player.pointOfRank = human ? table[static_cast<std::size_t>(humanIndex++)] : 0;
    player.pointOfBonus = 0;
  }
  player.pointOfGame += player.pointOfRank + player.pointOfBonus;
}

// std::sort does not keep the order of equal elements, so players of equal rank may change places.
void PlayData::SortByRank() {
  std::sort(playerList.begin(), playerList.end(),
            [](const Player& a, const Player& b) { return ByRank(a.rank, b.rank); });
}

// The pointer leads into playerList: after a sort it may show another player, and growing the list
// may invalidate it.
PlayData::Player* PlayData::GetPlayer(std::int32_t uniqueId) {
  auto found = std::find_if(playerList.begin(), playerList.end(),
                            [uniqueId](const Player& p) { return p.uniqueId == uniqueId; });
  return found == playerList.end() ? nullptr : &*found;
}

const PlayData::Player* PlayData::GetPlayer(std::int32_t uniqueId) const {
  // Dropping const is harmless here, since the other overload only searches.
  return const_cast<PlayData*>(this)->GetPlayer(uniqueId);
}

const PlayData::Player* PlayData::GetUser() const {
  return GetPlayer(services::Services::Online().GetUniqueId());
}

void PlayData::UpdatePlayers(const Members& playerInfos) {
  for (const services::RoomMember* member : playerInfos) {
    if (member == nullptr) continue;
    for (Player& p : playerList) {
      // A seat still held by the same user is left alone, so its points are not overwritten with
      // the member's. For a new user, the rank and round points already recorded for the seat
      // stay.
      if (p.dfId != member->dfId() || p.uniqueId == member->uniqueId()) continue;
      p.uniqueId = member->uniqueId();
      p.name = member->name();
      p.pointOfGame = member->point();
    }
  }
}

// The rank is written as its name but the mode as its number.
JsonMap PlayData::ToJson() const {
  JsonList list;
  for (const Player& p : playerList) {
    list.emplace_back(JsonMap{{"uniqueId", p.uniqueId},
                              {"name", p.name},
                              {"dfId", p.dfId},
                              {"rank", RankName(p.rank)},
                              {"pointOfRank", p.pointOfRank},
                              {"pointOfBonus", p.pointOfBonus},
                              {"pointOfGame", p.pointOfGame}});
  }
  return JsonMap{{"mode", static_cast<int>(mode)},
                 {"time", time},
                 {"gameId", gameId},
                 {"round", round},
                 {"players", std::move(list)}};
}

// The list is a copy, so later scoring does not show in it. pointOfRound is not stored but
// computed here from rank and bonus points.
std::vector<services::RoundRecord::Player> PlayData::players() const {
  std::vector<services::RoundRecord::Player> out;
  for (const Player& p : playerList) {
    services::RoundRecord::Player q;
    q.uniqueId = p.uniqueId;
    q.name = p.name;
    q.rank = p.rank;
    q.pointOfRank = p.pointOfRank;
    q.pointOfBonus = p.pointOfBonus;
    q.pointOfRound = p.pointOfRound();
    q.pointOfGame = p.pointOfGame;
    out.push_back(std::move(q));
  }
  return out;
}

}  // namespace daifugo
