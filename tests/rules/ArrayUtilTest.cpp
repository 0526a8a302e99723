/*
 * Pins the byte layout that ArrayUtil writes and accepts, by comparing its output with literal hex
 * and by reading hand-written bytes back. The primitive cases go through WrittenHex and ReadBack,
 * which wrap a fresh writer or reader, while lists, records, sets and dictionaries drive
 * BinaryWriter and BinaryReader directly. Bad input is expected as a DataError, whose kind
 * separates input that runs out from content that is malformed or repeats a key.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestBytes.h"
#include "rules/ArrayUtil.h"

namespace daifugo {
namespace {

using test::Hex;
using test::ToHex;

// T is spelled out at the call because it selects the encoding: -2 takes four bytes as int32_t and
// two as int16_t.
template <class T>
std::string WrittenHex(const T& value) {
  BinaryWriter w;
  ArrayUtil::Write<T>(w, value);
  return ToHex(w.bytes());
}

template <class T>
T ReadBack(const std::vector<uint8_t>& bytes) {
  BinaryReader r(bytes);
  T value = ArrayUtil::Read<T>(r);
  // A read that consumes too few bytes fails here even if its value is right. EXPECT is needed
  // because an ASSERT cannot return from a non-void function.
  EXPECT_EQ(r.remaining(), 0u);
  return value;
}

TEST(ArrayUtilPrimitives, EncodingOfEachType) {
  EXPECT_EQ(WrittenHex<int32_t>(-2), "FE FF FF FF");
  EXPECT_EQ(WrittenHex<std::string>("6"), "01 36");
  EXPECT_EQ(WrittenHex<std::string>(""), "00");
  EXPECT_EQ(WrittenHex<bool>(true), "01");
  EXPECT_EQ(WrittenHex<float>(1.0f), "00 00 80 3F");
  EXPECT_EQ(WrittenHex<uint8_t>(0xAB), "AB");
  EXPECT_EQ(WrittenHex<int64_t>(-1), "FF FF FF FF FF FF FF FF");
  EXPECT_EQ(WrittenHex<uint32_t>(0x01020304u), "04 03 02 01");
  EXPECT_EQ(WrittenHex<double>(1.0), "00 00 00 00 00 00 F0 3F");
  EXPECT_EQ(WrittenHex<uint64_t>(0x0102030405060708ull), "08 07 06 05 04 03 02 01");
  EXPECT_EQ(WrittenHex<int8_t>(-1), "FF");
  EXPECT_EQ(WrittenHex<int16_t>(-2), "FE FF");
  EXPECT_EQ(WrittenHex<uint16_t>(0x1234), "34 12");
}

TEST(ArrayUtilPrimitives, RoundTripsExtremes) {
  EXPECT_EQ(ReadBack<int32_t>(Hex("00 00 00 80")), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(ReadBack<int64_t>(Hex("FF FF FF FF FF FF FF 7F")), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(ReadBack<double>(Hex("00 00 00 00 00 00 F0 3F")), 1.0);
  // 0x7FC00000 is a quiet NaN, which compares unequal even to itself, so EXPECT_EQ could not be
  // used.
  EXPECT_TRUE(std::isnan(ReadBack<float>(Hex("00 00 C0 7F"))));
  EXPECT_EQ(ReadBack<int16_t>(Hex("00 80")), -32768);
}

// Reading normalizes the value: 02 comes in as true and goes out as 01, so such a byte does not
// round-trip.
TEST(ArrayUtilPrimitives, BooleanAnyNonZeroIsTrueAndWritesOne) {
  const bool b = ReadBack<bool>(Hex("02"));
  EXPECT_TRUE(b);
  EXPECT_EQ(WrittenHex<bool>(b), "01");
}

TEST(ArrayUtilPrimitives, TextLengthIsUtf8BytesInSevenBitGroups) {
  EXPECT_EQ(WrittenHex<std::string>("\xE3\x81\x82"), "03 E3 81 82");
  // 200 is 1 * 128 + 72: the low group 72 (0x48) gets the continuation bit 0x80 and becomes C8,
  // then 01 follows. Two prefix bytes and 200 letters make 202.
  const std::string text200(200, 'a');
  BinaryWriter w;
  ArrayUtil::Write<std::string>(w, text200);
  ASSERT_EQ(w.bytes().size(), 202u);
  EXPECT_EQ(w.bytes()[0], 0xC8);
  EXPECT_EQ(w.bytes()[1], 0x01);
  EXPECT_EQ(ReadBack<std::string>(w.bytes()), text200);
}

struct BadInput {
  const char* name;
  const char* hex;
  DataError::Kind kind;
};

class ArrayUtilBadText : public testing::TestWithParam<BadInput> {};

TEST_P(ArrayUtilBadText, FailsCleanly) {
  const auto bytes = Hex(GetParam().hex);
  BinaryReader r(bytes);
  try {
    ArrayUtil::Read<std::string>(r);
    FAIL() << "no error";
  } catch (const DataError& e) {
    EXPECT_EQ(e.kind(), GetParam().kind) << e.what();
  }
}

// In the five-byte prefixes the last byte is shifted by 28 bits. 07 completes 0x7FFFFFFF, a valid
// length that the input cannot supply; 0F completes 0xFFFFFFFF, which is -1 as int32_t; 1F needs a
// 33rd bit. The last three have sound lengths but bad UTF-8: 28 is no continuation byte, ED A0 80
// encodes U+D800, and C0 AF spends two bytes on a slash.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrayUtilBadText,
    testing::Values(BadInput{"Empty", "", DataError::Kind::EndOfData},
                    BadInput{"LengthBeyondInput", "05 61 62", DataError::Kind::EndOfData},
                    BadInput{"HugeLength", "FF FF FF FF 07", DataError::Kind::EndOfData},
                    BadInput{"SixGroupPrefix", "FF FF FF FF FF 01", DataError::Kind::Format},
                    BadInput{"FifthGroupTooWide", "FF FF FF FF 1F", DataError::Kind::Format},
                    BadInput{"NegativeLength", "FF FF FF FF 0F", DataError::Kind::Format},
                    BadInput{"CutPrefix", "80", DataError::Kind::EndOfData},
                    BadInput{"BadUtf8", "02 C3 28", DataError::Kind::Format},
                    BadInput{"Surrogate", "03 ED A0 80", DataError::Kind::Format},
                    BadInput{"Overlong", "02 C0 AF", DataError::Kind::Format}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArrayUtilLists, TextListBytes) {
  BinaryWriter w;
  ArrayUtil::Write(w, std::vector<std::string>{"a", "\xE3\x81\x82"});
  EXPECT_EQ(ToHex(w.bytes()), "02 00 00 00 01 61 03 E3 81 82");
  BinaryReader r(w.bytes());
  EXPECT_EQ(ArrayUtil::ReadList<std::string>(r), (std::vector<std::string>{"a", "\xE3\x81\x82"}));
}

TEST(ArrayUtilLists, EmptyAndNegativeCounts) {
  BinaryWriter w;
  ArrayUtil::Write(w, std::vector<int32_t>{});
  EXPECT_EQ(ToHex(w.bytes()), "00 00 00 00");
  // The last two counts are -1 and the smallest int32_t. Both give an empty list, and just the
  // four count bytes are consumed.
  for (const char* hex : {"00 00 00 00", "FF FF FF FF", "00 00 00 80"}) {
    const auto bytes = Hex(hex);
    BinaryReader r(bytes);
    EXPECT_TRUE(ArrayUtil::ReadList<int32_t>(r).empty()) << hex;
    EXPECT_EQ(r.remaining(), 0u);
  }
}

TEST(ArrayUtilLists, CountBeyondInputIsEndOfData) {
  // Two items promised, one present; and a count no input could hold.
  for (const char* hex : {"02 00 00 00 07 00 00 00", "FF FF FF 7F 01"}) {
    const auto bytes = Hex(hex);
    BinaryReader r(bytes);
    try {
      ArrayUtil::ReadList<int32_t>(r);
      FAIL() << hex;
    } catch (const DataError& e) {
      // A count of 2147483647 with one byte behind it must end in this error too, not in a failed
      // allocation, which the catch would not match.
      EXPECT_EQ(e.kind(), DataError::Kind::EndOfData);
    }
  }
}

TEST(ArrayUtilLists, CallbackFormsWithAndWithoutReader) {
  const std::vector<int16_t> values{1, -1, 300};
  BinaryWriter w;
  ArrayUtil::Write(w, values, [](BinaryWriter& out, int16_t v) { out.WriteInt16(v); });
  BinaryWriter held;
  // This callback gets no writer, so it must capture the one passed to Write; otherwise count and
  // items would land in different buffers.
  ArrayUtil::Write(held, values, [&held](int16_t v) { held.WriteInt16(v); });
  EXPECT_EQ(w.bytes(), held.bytes());
  EXPECT_EQ(ToHex(w.bytes()), "03 00 00 00 01 00 FF FF 2C 01");

  BinaryReader r(w.bytes());
  EXPECT_EQ(ArrayUtil::ReadList(r, [](BinaryReader& in) { return in.ReadInt16(); }), values);
  BinaryReader heldReader(w.bytes());
  EXPECT_EQ(ArrayUtil::ReadList(heldReader, [&heldReader] { return heldReader.ReadInt16(); }),
            values);
}

// Read and Write must handle the fields in the same order, since nothing in the bytes identifies a
// field.
struct Point : ArrayUtil::ReaderWriter {
  int32_t x = 0;
  std::string label;
  void Read(BinaryReader& r) override {
    x = r.ReadInt32();
    label = r.ReadString();
  }
  void Write(BinaryWriter& w) const override {
    w.WriteInt32(x);
    w.WriteString(label);
  }
};

TEST(ArrayUtilRecords, ReaderWriterIsUsedBeforeTheTable) {
  Point p;
  p.x = 5;
  p.label = "p";
  BinaryWriter w;
  ArrayUtil::Write(w, p);
  EXPECT_EQ(ToHex(w.bytes()), "05 00 00 00 01 70");
  BinaryReader r(w.bytes());
  const Point back = ArrayUtil::ReadClass<Point>(r);
  EXPECT_EQ(back.x, 5);
  EXPECT_EQ(back.label, "p");
}

TEST(ArrayUtilSets, RepeatedItemIsKeptOnce) {
  const auto bytes = Hex("03 00 00 00 07 00 00 00 07 00 00 00 09 00 00 00");
  BinaryReader r(bytes);
  const auto set = ArrayUtil::ReadHashSet<int32_t>(r);
  EXPECT_EQ(set, (std::unordered_set<int32_t>{7, 9}));
  BinaryWriter w;
  ArrayUtil::Write(w, set);
  // Four count bytes and two items of four. Only the size is compared, because an unordered_set
  // has no fixed iteration order.
  EXPECT_EQ(w.bytes().size(), 12u);
}

TEST(ArrayUtilDictionaries, RoundTripKeepsInsertionOrder) {
  OrderedDictionary<int32_t, std::string> dic;
  dic.Add(2, "y");
  dic.Add(1, "x");
  BinaryWriter w;
  ArrayUtil::Write(w, dic);
  // Key 2 was added first and is written first, so the entries are not sorted by key; each value
  // follows its key.
  EXPECT_EQ(ToHex(w.bytes()), "02 00 00 00 02 00 00 00 01 79 01 00 00 00 01 78");
  BinaryReader r(w.bytes());
  const auto back = ArrayUtil::ReadDic<int32_t, std::string>(r);
  EXPECT_EQ(back, dic);
  EXPECT_EQ(back.size(), 2u);

  BinaryWriter viaCallbacks;
  ArrayUtil::Write(
      viaCallbacks, dic, [](BinaryWriter& o, int32_t k) { o.WriteInt32(k); },
      [](BinaryWriter& o, const std::string& v) { o.WriteString(v); });
  EXPECT_EQ(viaCallbacks.bytes(), w.bytes());
  BinaryReader r2(w.bytes());
  EXPECT_EQ(ArrayUtil::ReadDic(
                r2, [](BinaryReader& i) { return i.ReadInt32(); },
                [](BinaryReader& i) { return i.ReadString(); }),
            dic);
}

TEST(ArrayUtilDictionaries, RepeatedKeyIsDuplicateKeyError) {
  const auto bytes = Hex("02 00 00 00 01 00 00 00 01 78 01 00 00 00 01 79");
  BinaryReader r(bytes);
  try {
    ArrayUtil::ReadDic<int32_t, std::string>(r);
    FAIL();
  } catch (const DataError& e) {
    // Key 1 comes with x and then y. Unlike a repeated set item, the second entry is neither
    // dropped nor allowed to overwrite the first.
    EXPECT_EQ(e.kind(), DataError::Kind::DuplicateKey);
  }
}

TEST(ArrayUtilDictionaries, ReadDicClassMakesRecords) {
  const auto bytes = Hex("01 00 00 00 01 6B 05 00 00 00 01 70");
  BinaryReader r(bytes);
  const auto dic = ArrayUtil::ReadDicClass<std::string, Point>(r);
  ASSERT_NE(dic.Find("k"), nullptr);
  EXPECT_EQ(dic.Find("k")->x, 5);
}

TEST(ArrayUtilText, DebugForms) {
  OrderedDictionary<int32_t, std::string> dic;
  dic.Add(1, "x");
  dic.Add(2, "y");
  EXPECT_EQ(ArrayUtil::ToString(dic), "1=x,2=y");
  EXPECT_EQ(ArrayUtil::ToString(dic, std::function<std::string(const std::string&)>(
                                         [](const std::string& v) { return "<" + v + ">"; })),
            "1=<x>,2=<y>");
  EXPECT_EQ(ArrayUtil::ToString(std::vector<int32_t>{1, 2, 3}), "1,2,3");
  // Booleans print as capitalized words, not as 1 and 0.
  EXPECT_EQ(ArrayUtil::ToString(std::vector<bool>{true, false}), "True,False");
}

}  // namespace
}  // namespace daifugo
