// ArrayUtil and BinaryReader over outside bytes: the first byte picks a reader (a single
// value, a list, a hash set or a dictionary of some item type), the rest is its input. A read
// ends in a value or a DataError; a value read, written back and read again gives the same
// bytes (the written form of what was read is a fixed point).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "rules/ArrayUtil.h"
#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DataError.h"

namespace daifugo::fuzz {
namespace {

template <class Value>
using ReadFn = Value (*)(BinaryReader&);
template <class Value>
using WriteFn = void (*)(BinaryWriter&, const Value&);

// Reads once; when that succeeds, the value's written form must read back to the same form.
template <class Value>
void RoundTrip(std::span<const uint8_t> input, ReadFn<Value> read, WriteFn<Value> write) {
  BinaryReader reader(input);
  Value value;
  try {
    value = read(reader);
  } catch (const DataError&) {
    return;
  }
  FUZZ_CHECK(reader.position() <= input.size());
  BinaryWriter first;
  write(first, value);
  BinaryReader again(first.bytes());
  const Value reread = read(again);
  FUZZ_CHECK(again.remaining() == 0);
  BinaryWriter second;
  write(second, reread);
  FUZZ_CHECK(first.bytes() == second.bytes());
}

template <class T>
void Single(std::span<const uint8_t> input) {
  RoundTrip<T>(
      input, [](BinaryReader& r) { return ArrayUtil::Read<T>(r); },
      [](BinaryWriter& w, const T& v) { ArrayUtil::Write<T>(w, v); });
}

template <class T>
void List(std::span<const uint8_t> input) {
  RoundTrip<std::vector<T>>(
      input, [](BinaryReader& r) { return ArrayUtil::ReadList<T>(r); },
      [](BinaryWriter& w, const std::vector<T>& v) { ArrayUtil::Write(w, v); });
}

// Sets iterate in no fixed order, so the check compares the sets, not their bytes.
template <class T>
void HashSet(std::span<const uint8_t> input) {
  BinaryReader reader(input);
  std::unordered_set<T> set;
  try {
    set = ArrayUtil::ReadHashSet<T>(reader);
  } catch (const DataError&) {
    return;
  }
  BinaryWriter w;
  ArrayUtil::Write(w, set);
  BinaryReader again(w.bytes());
  FUZZ_CHECK(ArrayUtil::ReadHashSet<T>(again) == set);
}

template <class K, class V>
void Dic(std::span<const uint8_t> input) {
  RoundTrip<OrderedDictionary<K, V>>(
      input, [](BinaryReader& r) { return ArrayUtil::ReadDic<K, V>(r); },
      [](BinaryWriter& w, const OrderedDictionary<K, V>& v) { ArrayUtil::Write(w, v); });
}

// A list of lists through the callback forms, as records of records are read.
void NestedList(std::span<const uint8_t> input) {
  using Inner = std::vector<std::string>;
  RoundTrip<std::vector<Inner>>(
      input,
      [](BinaryReader& r) {
        return ArrayUtil::ReadList(
            r, [](BinaryReader& in) { return ArrayUtil::ReadList<std::string>(in); });
      },
      [](BinaryWriter& w, const std::vector<Inner>& v) {
        ArrayUtil::Write(
            w, v, [](BinaryWriter& out, const Inner& inner) { ArrayUtil::Write(out, inner); });
      });
}

void Varint(std::span<const uint8_t> input) {
  BinaryReader reader(input);
  try {
    const int32_t value = reader.Read7BitEncodedInt();
    BinaryWriter w;
    w.Write7BitEncodedInt(static_cast<uint32_t>(value));
    BinaryReader again(w.bytes());
    FUZZ_CHECK(again.Read7BitEncodedInt() == value);
  } catch (const DataError&) {
  }
}

void BytesUpTo(std::span<const uint8_t> input) {
  if (input.empty()) return;
  BinaryReader reader(input.subspan(1));
  const std::vector<uint8_t> bytes = reader.ReadBytesUpTo(input[0]);
  FUZZ_CHECK(bytes.size() <= input[0] && bytes.size() <= input.size() - 1);
}

using Reader = void (*)(std::span<const uint8_t>);

constexpr Reader kReaders[] = {
    Single<int32_t>,
    Single<std::string>,
    Single<bool>,
    Single<float>,
    Single<uint8_t>,
    Single<int64_t>,
    Single<uint32_t>,
    Single<double>,
    Single<uint64_t>,
    Single<int8_t>,
    Single<int16_t>,
    Single<uint16_t>,
    List<int32_t>,
    List<std::string>,
    List<bool>,
    List<float>,
    List<uint8_t>,
    List<int64_t>,
    List<double>,
    List<uint16_t>,
    HashSet<int32_t>,
    HashSet<std::string>,
    HashSet<uint8_t>,
    HashSet<int64_t>,
    Dic<int32_t, int32_t>,
    Dic<std::string, std::string>,
    Dic<std::string, int32_t>,
    Dic<int32_t, std::string>,
    Dic<uint8_t, bool>,
    NestedList,
    Varint,
    BytesUpTo,
};
constexpr size_t kReaderCount = sizeof(kReaders) / sizeof(kReaders[0]);

Bytes WithSelector(uint8_t selector, const BinaryWriter& w) {
  Bytes bytes{selector};
  bytes.insert(bytes.end(), w.bytes().begin(), w.bytes().end());
  return bytes;
}

void GenerateSeeds(Seeds& seeds) {
  for (uint8_t i = 0; i < kReaderCount; ++i) seeds.Add(Bytes{i, 0, 0, 0, 0});
  BinaryWriter w;
  ArrayUtil::Write(w, std::vector<std::string>{"a", "ルール", ""});
  seeds.Add(WithSelector(13, w));
  BinaryWriter set;
  ArrayUtil::Write(set, std::unordered_set<int32_t>{1, -2, 300000});
  seeds.Add(WithSelector(20, set));
  OrderedDictionary<std::string, std::string> dic;
  dic.Add("k", "v");
  dic.Add("名前", "値");
  BinaryWriter d;
  ArrayUtil::Write(d, dic);
  seeds.Add(WithSelector(25, d));
  BinaryWriter v;
  v.Write7BitEncodedInt(300);
  seeds.Add(WithSelector(30, v));
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo::fuzz;
  if (size == 0) return 0;
  kReaders[data[0] % kReaderCount](std::span<const uint8_t>(data + 1, size - 1));
  return 0;
}
