// The friends file ("A5b0CI9OqZ5"): any bytes either read into a stamp and three lists of
// friend records or raise DataError, and lists that read write back to the same bytes'
// meaning. The seeds are files written here.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "rules/ArrayUtil.h"
#include "rules/DataError.h"
#include "social/FriendInfoRv.h"

namespace daifugo::fuzz {
namespace {

// Members stand in file order: the stamp, then the three lists one after another.
struct Lists {
  std::string stamp;
  std::vector<FriendInfoRv> lists[3];
};

void Write(BinaryWriter& w, const Lists& l) {
  w.WriteString(l.stamp);
  for (const auto& list : l.lists) {
    ArrayUtil::Write(w, list, [](BinaryWriter& out, const FriendInfoRv& f) { f.Write(out); });
  }
}

// Must take the parts in the order Write puts them. A DataError leaves through here, so the
// caller's Lists is assigned only after a complete read.
Lists Read(BinaryReader& r) {
  Lists l;
  l.stamp = r.ReadString();
  for (auto& list : l.lists) {
    list = ArrayUtil::ReadList(r, [](BinaryReader& in) { return FriendInfoRv::Read(in); });
  }
  return l;
}

// Compares the stamp and, for each record, uniqueId, name and friendId; the record's other values
// take no part. The size test comes first so that j stays inside both lists.
bool Same(const Lists& a, const Lists& b) {
  if (a.stamp != b.stamp) return false;
  // The bound has to match the array size in Lists, or a list would go unchecked or be read past
  // the end.
  for (int i = 0; i < 3; ++i) {
    if (a.lists[i].size() != b.lists[i].size()) return false;
    for (std::size_t j = 0; j < a.lists[i].size(); ++j) {
      const FriendInfoRv& x = a.lists[i][j];
      const FriendInfoRv& y = b.lists[i][j];
      if (x.uniqueId != y.uniqueId || x.name != y.name || x.friendId != y.friendId) return false;
    }
  }
  return true;
}

void GenerateSeeds(Seeds& seeds) {
  Lists l;
  // The default Lists is written before l is filled in below, giving a seed with three empty
  // lists.
  seeds.Add([&] {
    BinaryWriter w;
    Write(w, l);
    return w.TakeBytes();
  }());
  l.stamp = "12.3";
  l.lists[0].push_back({"12", "友達", "123456789", 0, 0});
  // lists[1] stays empty, so this seed has an empty list between two filled ones. The id is the
  // largest int32 value as text.
  l.lists[2].push_back({"2147483647", "r", "987654321", 0, 0});
  BinaryWriter w;
  Write(w, l);
  seeds.Add(w.bytes());
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo;
  fuzz::Lists lists;
  try {
    BinaryReader reader(std::span<const uint8_t>(data, size));
    lists = fuzz::Read(reader);
  } catch (const DataError&) {
    return 0;
  }
  BinaryWriter writer;
  fuzz::Write(writer, lists);
  BinaryReader reader(writer.bytes());
  // This read is outside the try: a DataError on bytes just written is a failure and must not be
  // swallowed.
  FUZZ_CHECK(fuzz::Same(fuzz::Read(reader), lists));
  // Only meaningful after the read above has used up the reader.
  FUZZ_CHECK(reader.remaining() == 0);
  return 0;
}
