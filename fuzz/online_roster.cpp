// The roster record, the block-list and permission strings of online play over outside input.
// The first byte picks the reader. A record read ends in a value or a DataError, and what was
// read writes back to bytes that read to the same record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "online/PlayerInfo.h"
#include "online/RoomInfoRv.h"
#include "rules/DataError.h"

namespace daifugo::fuzz {
namespace {

// The form starts with the id, which Records relies on when it reads an int32 before handing over
// the rest.
std::vector<uint8_t> Written(const PlayerInfo& p) {
  BinaryWriter w;
  p.Write(w);
  return w.TakeBytes();
}

void Records(std::span<const uint8_t> bytes) {
  BinaryReader r(bytes);
  // The input is a run of records back to back. Every pass takes at least the id, so the loop
  // ends, and a DataError from a broken record leaves through the entry point's catch.
  while (r.remaining() > 0) {
    PlayerInfo p;
    const int32_t id = r.ReadInt32();
    p.ReadWithoutUniqueId(r, id, nullptr);
    const std::vector<uint8_t> once = Written(p);
    BinaryReader again(once);
    PlayerInfo q;
    // The id is an argument, so it is taken from the reader before the call reads the rest of the
    // record.
    q.ReadWithoutUniqueId(again, again.ReadInt32(), nullptr);
    FUZZ_CHECK(again.remaining() == 0);
    // Compares written bytes, so only what Write puts out has to match.
    FUZZ_CHECK(Written(q) == once);
  }
}

void IdLists(std::string_view text) {
  const auto ids = PlayerInfo::CreateBlockList(text);
  FUZZ_CHECK(ids.size() <= static_cast<size_t>(PlayerInfo::kBlockListMax));
  // The text itself need not come back, only the ids taken from it.
  FUZZ_CHECK(PlayerInfo::CreateBlockList(PlayerInfo::CreateBlockListString(ids)) == ids);
  // GetPermission takes a property table, not text, so the input is wrapped as the value of a
  // single property.
  engine::net::PropertyTable table = {{"3", std::string(text)}};
  const auto permitted = RoomInfoRv::GetPermission(table);
  FUZZ_CHECK(permitted.size() <= static_cast<size_t>(RoomInfoRv::kPermissionsMax));
}

void GenerateSeeds(Seeds& seeds) {
  PlayerInfo npc;
  npc.SetNpc(1, 2, DfRule::EnumAI::Weak);
  // Byte 0 is even and picks Records; the list seed below starts with 1 for IdLists.
  Bytes record = {0};
  const auto npcBytes = Written(npc);
  record.insert(record.end(), npcBytes.begin(), npcBytes.end());
  seeds.Add(record);
  PlayerInfo human;
  human.SetPc(
      {1, "123", {{"0", std::string("名前")}, {"1", PlayerInfo::CreateBlockListString({4})}}}, -1);
  Bytes humanRecord = {0};
  const auto humanBytes = Written(human);
  humanRecord.insert(humanRecord.end(), humanBytes.begin(), humanBytes.end());
  seeds.Add(humanRecord);
  Bytes list = {1};
  const std::string text = PlayerInfo::CreateBlockListString({1, 2, 3});
  list.insert(list.end(), text.begin(), text.end());
  seeds.Add(list);
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo;
  // An empty input has no selector byte, and size - 1 would wrap round.
  if (size == 0) return 0;
  const std::span<const uint8_t> rest(data + 1, size - 1);
  try {
    // Parity picks the reader, so both get half of the byte values.
    if (data[0] % 2 == 0) {
      fuzz::Records(rest);
    } else {
      fuzz::IdLists(fuzz::AsText(rest.data(), rest.size()));
    }
  } catch (const DataError&) {
  }
  return 0;
}
