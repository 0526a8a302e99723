/*
 * Checks two independent encodings: Base64 in both directions against fixed pairs, and BitPacking
 * between integers, bit vectors and bytes, lowest bit first. Failures are matched by DataError
 * kind, Format for bad text and Index for reading past the end.
 */
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "rules/Base64.h"
#include "rules/BitPacking.h"
#include "rules/DataError.h"

namespace daifugo {
namespace {

TEST(Base64, Examples) {
  struct Case {
    const char* hex;
    const char* text;
  };
  for (const Case& c :
       {Case{"", ""}, Case{"01", "AQ=="}, Case{"01 36", "ATY="}, Case{"01 36 0C", "ATYM"},
        Case{"FB FF BF", "+/+/"},
        Case{"01 36 0C 3C AB 0A 4E 40 3C 20 09 C1 11 C1 00", "ATYMPKsKTkA8IAnBEcEA"}}) {
    EXPECT_EQ(Base64::Encode(test::Hex(c.hex)), c.text);
    EXPECT_EQ(Base64::Decode(c.text), test::Hex(c.hex)) << c.text;
  }
}

TEST(Base64, BadTextIsFormatError) {
  // Several of these are four characters long, so the length alone cannot reject them.
  for (const char* text :
       {"A", "AQ=", "AQ==AQ==", "A===", "AQ=A", "AQ\n=", "A Q==", "*AAA", "\xE3\x81\x82\x41"}) {
    try {
      Base64::Decode(text);
      FAIL() << text;
    } catch (const DataError& e) {
      EXPECT_EQ(e.kind(), DataError::Kind::Format) << text;
    }
  }
}

TEST(BitPacking, AddAndReadLowBitFirst) {
  std::vector<bool> bools;
  BitPacking::AddToBools(bools, 3, 6);
  EXPECT_EQ(bools, (std::vector<bool>{false, true, true}));
  int position = 0;
  EXPECT_EQ(BitPacking::ReadBitArray(bools, 3, position), 6);
  EXPECT_EQ(position, 3);

  std::vector<bool> narrow;
  // 5 is 101 in binary; width 2 keeps the low 01, stored lowest bit first.
  BitPacking::AddToBools(narrow, 2, 5);
  EXPECT_EQ(narrow, (std::vector<bool>{true, false}));

  std::vector<bool> wide;
  BitPacking::AddToBools(wide, 31, -1);
  position = 0;
  // Only 31 one-bits were stored, so the sign of -1 is lost.
  EXPECT_EQ(BitPacking::ReadBitArray(wide, 31, position), 0x7FFFFFFF);
}

TEST(BitPacking, ReadingPastTheEndIsIndexError) {
  const std::vector<bool> bits{true, false};
  int position = 1;
  try {
    BitPacking::ReadBitArray(bits, 2, position);
    FAIL();
  } catch (const DataError& e) {
    EXPECT_EQ(e.kind(), DataError::Kind::Index);
  }
  // A failed read leaves the position where it was.
  EXPECT_EQ(position, 1);
}

TEST(BitPacking, BytesCarryOneSpareByteOnWholeBytes) {
  std::vector<bool> bits(8, true);
  // The size is bits / 8 + 1: 8 and 9 bits both give two bytes, and none gives one.
  EXPECT_EQ(BitPacking::ToBytes(bits), test::Hex("FF 00"));
  bits.push_back(true);
  EXPECT_EQ(BitPacking::ToBytes(bits), test::Hex("FF 01"));
  EXPECT_EQ(BitPacking::ToBytes({}), test::Hex("00"));
  const auto back = BitPacking::FromBytes(test::Hex("05"));
  EXPECT_EQ(back, (std::vector<bool>{true, false, true, false, false, false, false, false}));
}

}  // namespace
}  // namespace daifugo
