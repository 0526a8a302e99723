// The history file ("r5ONCsFDNUx10") and the round records inside it: any bytes either read
// into a whole history or raise DataError, and a history that reads writes back to bytes
// that read to the same history. The seeds are histories written here.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "records/HistoryData.h"
#include "rules/DataError.h"

namespace daifugo::fuzz {
namespace {

HistoryData Sample(int rounds) {
  HistoryData h;
  h.gameId = "room-42";
  h.hasResumeData = true;
  for (int r = 1; r <= rounds; ++r) {
    PlayData d;
    d.gameId = h.gameId;
    d.round = r;
    d.time = 639'332'822'450'000'000;
    d.playerList.push_back({100, "名前", 0, DfGameRank::DAIFUGO, 4, 4, 8});
    d.playerList.push_back({2147483643, "cpu", 1, DfGameRank::DAIHINMIN, 1, 0, 1});
    h.playDatas.push_back(d);
  }
  h.rankingReportResults.push_back({"free_total", h.gameId, 7});
  h.playersHistory.push_back({"12345", "met", 639'332'822'450'000'000});
  h.audiences.push_back({77, "watcher"});
  h.lastMode = services::LobbyMode::Password;
  h.password = "word";
  return h;
}

void GenerateSeeds(Seeds& seeds) {
  for (int rounds : {0, 1, 3}) {
    BinaryWriter w;
    Sample(rounds).Write(w);
    seeds.Add(w.bytes());
  }
  BinaryWriter empty;
  HistoryData().Write(empty);
  seeds.Add(empty.bytes());
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo;
  HistoryData history;
  try {
    BinaryReader reader(std::span<const uint8_t>(data, size));
    history.Read(reader);
  } catch (const DataError&) {
    FUZZ_CHECK(history == HistoryData());
    return 0;
  }
  BinaryWriter writer;
  history.Write(writer);
  HistoryData again;
  BinaryReader reader(writer.bytes());
  again.Read(reader);
  FUZZ_CHECK(again == history);
  FUZZ_CHECK(reader.remaining() == 0);
  return 0;
}
