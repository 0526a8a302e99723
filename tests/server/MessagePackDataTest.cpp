/*
 * Tests the map type that holds server requests and answers, in both directions. Values are set,
 * packed to MessagePack bytes and decoded again, or decoded from bytes written by hand, and then
 * read through the typed getters. Encoding is compared byte for byte. Malformed input has to end
 * in MessagePackError, which is checked with chosen cases, with truncated bodies and with random
 * bytes.
 */
#include <gtest/gtest.h>

#include <random>

#include "server/MessagePackData.h"
#include "wire/ProtocolCodec.h"

namespace daifugo {
namespace {

using engine::net::wire::ProtocolCodec;

// Packs the data and decodes it again, so that the getters are tested on values as they arrive
// from the wire and not as they were set.
MessagePackData Answer() {
  MessagePackData data;
  data.Set("text", "こんにちは");
  data.Set("number", "42");
  data.Set("negative", " -7 ");
  data.Set("zero", "0");
  data.Set("bad", "4x");
  data.Set("date", "2026-01-02 03:04:05");
  MessagePackData inner;
  inner.Set("a", "1");
  data.Set("inner", inner);
  return MessagePackData::FromBytes(data.Pack());
}

TEST(MessagePackDataTest, ReadsScalarsFromRawText) {
  const MessagePackData data = Answer();
  EXPECT_EQ(data.GetString("text"), "こんにちは");
  EXPECT_EQ(data.GetInt("number"), 42);
  EXPECT_EQ(data.GetInt("negative"), -7);
  EXPECT_FALSE(data.GetBool("zero"));
  // Any non-zero number counts as true, here 42.
  EXPECT_TRUE(data.GetBool("number"));
  EXPECT_EQ(engine::net::wire::GameServerDate::Format(data.GetDate("date"), false),
            "2026-01-02 03:04:05");
  EXPECT_EQ(data.GetData("inner").GetInt("a"), 1);
  EXPECT_EQ(data.GetIntIf("absent", 9), 9);
  EXPECT_EQ(data.GetStringIf("absent", "x"), "x");
  EXPECT_TRUE(data.GetBoolIf("absent", true));
  EXPECT_EQ(data.GetDataIf("absent", MessagePackData()).count(), 0u);
}

TEST(MessagePackDataTest, MissingKeysAndBadValuesAreErrors) {
  const MessagePackData data = Answer();
  EXPECT_THROW(data.GetString("absent"), MessagePackError);
  EXPECT_THROW(data.GetInt("bad"), MessagePackError);
  // The fallback stands in for a missing key only; a value that is present but unreadable is still
  // an error.
  EXPECT_THROW(data.GetIntIf("bad", 0), MessagePackError);
  EXPECT_THROW(data.GetDate("text"), MessagePackError);
  EXPECT_THROW(data.GetString("inner"), MessagePackError);
  EXPECT_THROW(data.GetData("text"), MessagePackError);
  EXPECT_THROW(data["absent"], MessagePackError);
}

TEST(MessagePackDataTest, DecodingIsLiberal) {
  // A map written with str8, bin, integers and a boolean: all read back as text.
  using namespace std::string_view_literals;
  // 0x84 opens a map of four entries, and 0xcd 0x01 0x00 is a 16-bit 256. The literal is split
  // before "b" because the compiler would read that letter as another digit of the hex escape. The
  // sv suffix keeps the embedded zero byte.
  const std::string_view bytes =
      "\x84"
      "\xa1s\xd9\x02hi"
      "\xa1"
      "b\xc4\x02ok"
      "\xa1i\xcd\x01\x00"
      "\xa1t\xc3"sv;
  const MessagePackData data = MessagePackData::FromBytes(bytes);
  EXPECT_EQ(data.GetString("s"), "hi");
  EXPECT_EQ(data.GetString("b"), "ok");
  EXPECT_EQ(data.GetInt("i"), 256);
  EXPECT_TRUE(data.GetBool("t"));
}

TEST(MessagePackDataTest, EncodesRawOnlyAndShortestIntegers) {
  struct Case {
    std::size_t length;
    std::string head;
  };
  // Up to 31 bytes the length sits in the head byte itself (0xa0 + 31 = 0xbf). From 32 on a 16-bit
  // length follows 0xda, and 65536 needs the 32-bit form after 0xdb. Length 255 would fit the
  // newer 8-bit form, which the encoder does not use.
  for (const Case& c : {Case{0, "\xa0"}, Case{31, "\xbf"}, Case{32, std::string("\xda\x00\x20", 3)},
                        Case{255, std::string("\xda\x00\xff", 3)},
                        Case{65536, std::string("\xdb\x00\x01\x00\x00", 5)}}) {
    MessagePackData data;
    data.Set("k", std::string(c.length, 'x'));
    const std::string packed = data.Pack();
    EXPECT_EQ(packed.substr(3, c.head.size()), c.head) << c.length;  // after fixmap, "k"
  }
  MessagePackData bytes;
  const std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0};
  bytes.SetBytes("k", png);
  // Nine bytes give the head 0xa0 + 9.
  EXPECT_EQ(static_cast<unsigned char>(bytes.Pack()[3]), 0xa9u);  // raw, never bin
  EXPECT_NE(bytes.ToString().find("k=PNG(9)"), std::string::npos);

  MessagePackData numbers;
  numbers.Set("k", std::int32_t{1});
  EXPECT_EQ(numbers.Pack(), std::string("\x81\xa1k\x01"));
  // Setting a key again replaces its value: the packed map still begins with 0x81, one entry.
  numbers.Set("k", std::int32_t{-1});
  EXPECT_EQ(numbers.Pack(), std::string("\x81\xa1k\xff"));
  // 300 is 0x012c, too large for one byte, so it is written as 0xcd and two bytes, high byte
  // first.
  numbers.Set("k", std::int32_t{300});
  EXPECT_EQ(numbers.Pack(), std::string("\x81\xa1k\xcd\x01\x2c", 6));
}

TEST(MessagePackDataTest, DumpShowsMapsAndArrays) {
  MessagePackData data;
  data.Set("ids", std::vector<std::string>{"3", "17"});
  EXPECT_EQ(data.ToString(), "Dic[1]{\n ids=Ary[2]{\n  3\n  17\n }\n}");
}

TEST(MessagePackDataTest, UndecodableBytesAreErrors) {
  // In order: no input, a byte the format leaves unused, a key without its value, an array where a
  // map is required, a byte left over after a complete map, and an array claiming 4294967295
  // elements with none following.
  for (const std::string& bytes :
       {std::string(), std::string("\xc1", 1), std::string("\x81\xa1k", 3), std::string("\x91\x01"),
        std::string("\x81\xa1k\x01\x00", 5), std::string("\xdd\xff\xff\xff\xff", 5)}) {
    EXPECT_THROW(MessagePackData::FromBytes(bytes), MessagePackError);
  }
  // Nesting beyond the depth limit.
  std::string deep(100, '\x91');
  // One hundred nested one-element arrays around a 1 are well formed, so only the depth can be the
  // reason for refusal.
  deep += '\x01';
  EXPECT_THROW(MessagePackData::FromBytes("\x81\xa1k" + deep), MessagePackError);
}

TEST(MessagePackDataTest, RandomAndTruncatedBodiesNeverCrash) {
  MessagePackData valid;
  valid.Set("text", "テキスト");
  valid.Set("n", std::int32_t{123456});
  valid.Set("list", std::vector<std::string>{"a", "b", "c"});
  MessagePackData inner;
  inner.Set("date", "2026-12-18 00:00:00");
  valid.Set("inner", inner);
  const std::string packed = valid.Pack();
  // Every proper prefix is refused, the empty one included, because the map's head promises
  // entries that the cut removed.
  for (std::size_t cut = 0; cut < packed.size(); ++cut) {
    EXPECT_THROW(MessagePackData::FromBytes(packed.substr(0, cut)), MessagePackError) << cut;
  }
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes(random() % 64, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    // Half of the rounds start with a map head of 0 to 15 entries, so that decoding gets beyond
    // the first byte.
    if (round % 2 == 0 && !bytes.empty()) bytes[0] = static_cast<char>(0x80 | (random() % 16));
    try {
      const MessagePackData data = MessagePackData::FromBytes(bytes);
      // Reading may throw too when a value is not text; that is accepted here, and any other
      // exception fails the test.
      for (const auto& entry : data.entries()) {
        (void)data.GetStringIf(entry.first, "");
      }
    } catch (const MessagePackError&) {
    }
  }
}

}  // namespace
}  // namespace daifugo
