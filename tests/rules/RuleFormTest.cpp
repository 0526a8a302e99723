/*
 * Pins down how a rule record is packed into bytes and Base64 text and how it is read back.
 * FormHex and ReadForm are the two directions on the byte side, and RuleString wraps the same form
 * as text. Versions 5 and 6 come from the real writer, while OldForm assembles versions 2 to 4 bit
 * by bit. Exact bytes are compared for the default rule, so a field that changes its place or
 * width fails here even when writing and reading still agree with each other.
 */
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "rules/Base64.h"
#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/BitPacking.h"
#include "rules/DataError.h"
#include "rules/DfRule.h"
#include "rules/RuleString.h"

namespace daifugo {
namespace {

using test::Hex;
using test::ToHex;

// Without options the writer gives version 6; with bwChooseShuffle set it gives version 5.
std::string FormHex(const DfRule& rule, RuleFormOptions options = {}) {
  BinaryWriter w;
  rule.Write(w, options);
  return ToHex(w.bytes());
}

// The form is read over `start`, so a test can put unusual values there first and see which fields
// an old version leaves alone.
DfRule ReadForm(const std::vector<uint8_t>& bytes, DfRule start = {}) {
  BinaryReader r(bytes);
  start.Read(r);
  return start;
}

// An older form, as the earlier app versions wrote it.
std::vector<uint8_t> OldForm(const DfRule& rule, int version, bool v2WeakFlag = false) {
  // The first byte of the WriteSub output is not part of the bits, so it is skipped; a new count
  // byte is written below, after the bits have been cut to the version's own length.
  BinaryWriter sub;
  rule.WriteSub(sub, version);
  const int bitCount = version == 4 ? 86 : version == 3 ? 85 : 83;
  std::vector<bool> bits =
      BitPacking::FromBytes(std::vector<uint8_t>(sub.bytes().begin() + 1, sub.bytes().end()));
  bits.resize(static_cast<size_t>(bitCount));
  // Only version 2 ends with the weak-computer flag, which makes 83 + 1 = 84 bits, padded to 11
  // bytes.
  if (version == 2) bits.push_back(v2WeakFlag);
  BinaryWriter w;
  w.WriteString(std::string(1, static_cast<char>('0' + version)));
  const auto bytes = BitPacking::ToBytes(bits);
  w.WriteByte(static_cast<uint8_t>(bytes.size()));
  w.WriteBytes(bytes);
  return w.bytes();
}

// 01 36 is a one-character string holding the version, 0C counts the 12 body bytes, so the form is
// 15 bytes long. That is a multiple of three, so its 20 Base64 characters need no padding.
TEST(RuleForm, DefaultVersion6) {
  EXPECT_EQ(FormHex(DfRule()), "01 36 0C 3C AB 0A 4E 40 3C 20 09 C1 11 C1 00");
  EXPECT_EQ(RuleString::Create(DfRule()), "ATYMPKsKTkA8IAnBEcEA");
  EXPECT_EQ(RuleString::Parse("ATYMPKsKTkA8IAnBEcEA"), DfRule());
}

TEST(RuleForm, DefaultVersion5) {
  const RuleFormOptions v5{.bwChooseShuffle = true};
  EXPECT_EQ(FormHex(DfRule(), v5), "01 35 0C 3C AB 0A 4E 40 0F 48 42 70 44 30 00");
  EXPECT_EQ(RuleString::Create(DfRule(), v5), "ATUMPKsKTkAPSEJwRDAA");
  EXPECT_EQ(RuleString::Parse("ATUMPKsKTkAPSEJwRDAA"), DfRule());
  // Version 5 does not carry the shuffle: a fresh record shows Reality after the trip, although
  // Random was written.
  DfRule random;
  random.shuffle = DfRule::EnumShuffle::Random;
  EXPECT_EQ(RuleString::Parse(RuleString::Create(random, v5)).shuffle,
            DfRule::EnumShuffle::Reality);
  // A version 5 form read over an existing record keeps its shuffle.
  BinaryWriter w;
  random.Write(w, v5);
  EXPECT_EQ(ReadForm(w.bytes(), random).shuffle, DfRule::EnumShuffle::Random);
}

TEST(RuleForm, EveryOptionRoundTripsInVersion6) {
  for (const DfRuleField& f : DfRule::Fields()) {
    // Enum fields are tried with each listed member, since their values need not be contiguous;
    // other fields are tried at both ends of their range.
    const std::vector<int32_t> values =
        f.kind == DfRuleField::Kind::Enum ? [&] {
          std::vector<int32_t> v;
          for (const auto& m : f.members) v.push_back(m.value);
          return v;
        }()
                                          : std::vector<int32_t>{f.minValue, f.maxValue};
    for (int32_t value : values) {
      DfRule rule;
      f.set(rule, value);
      EXPECT_EQ(RuleString::Parse(RuleString::Create(rule)), rule) << f.name << "=" << value;
    }
  }
}

TEST(RuleForm, OlderVersions) {
  DfRule rule;
  rule.kaidanKouka = false;
  rule.chooseDaihinmin = true;
  rule.swapWithoutJk = true;
  rule.shuffle = DfRule::EnumShuffle::Separate3;
  rule.tenpen = true;
  rule._12Bomber = true;
  rule.playerNum = 3;

  // Separate2 differs both from the default and from the Separate3 that was written, so finding it
  // afterwards proves that the form did not touch the shuffle.
  DfRule start;
  start.shuffle = DfRule::EnumShuffle::Separate2;
  const DfRule v4 = ReadForm(OldForm(rule, 4), start);
  EXPECT_FALSE(v4.kaidanKouka);
  EXPECT_FALSE(v4.chooseDaihinmin);
  EXPECT_FALSE(v4.swapWithoutJk);
  EXPECT_EQ(v4.shuffle, DfRule::EnumShuffle::Separate2);
  EXPECT_TRUE(v4.tenpen && v4._12Bomber);
  EXPECT_EQ(v4.playerNum, 3);

  // Version 3 also lacks kaidanKouka, so the false that was written comes back as true, and the
  // computer strength reads as Normal.
  const DfRule v3 = ReadForm(OldForm(rule, 3), start);
  EXPECT_TRUE(v3.kaidanKouka);
  EXPECT_FALSE(v3.chooseDaihinmin || v3.swapWithoutJk);
  EXPECT_EQ(v3.shuffle, DfRule::EnumShuffle::Separate2);
  EXPECT_EQ(v3.ai, DfRule::EnumAI::Normal);
  EXPECT_TRUE(v3.tenpen && v3._12Bomber);

  // In version 2 the strength comes from the trailing flag alone: set gives Weak, clear gives
  // Strong.
  const DfRule v2weak = ReadForm(OldForm(rule, 2, true));
  EXPECT_EQ(v2weak.ai, DfRule::EnumAI::Weak);
  EXPECT_TRUE(v2weak.kaidanKouka);
  EXPECT_TRUE(v2weak.tenpen && v2weak._12Bomber);
  EXPECT_EQ(ReadForm(OldForm(rule, 2, false)).ai, DfRule::EnumAI::Strong);
  // Two bytes for the version string, one for the count, and eleven for the 84 bits.
  EXPECT_EQ(OldForm(rule, 2).size(), 2u + 1u + 11u);
}

TEST(RuleForm, FixedWidthKeepsLowBits) {
  DfRule rule;
  // The writer does not reject a value too large for its field; the high bits are lost. 64 comes
  // back as 0, which counts as infinite time, and 70 = 64 + 6 comes back as 6.
  rule.allottedTime = 64;
  EXPECT_TRUE(RuleString::Parse(RuleString::Create(rule)).isAllotedTimeInfinisy());
  rule.allottedTime = 70;
  EXPECT_EQ(RuleString::Parse(RuleString::Create(rule)).allottedTime, 6);
}

// A null message means that only the kind of the error is checked.
struct BadForm {
  const char* name;
  std::vector<uint8_t> bytes;
  DataError::Kind kind;
  const char* message;
};

class RuleFormErrors : public testing::TestWithParam<BadForm> {};

TEST_P(RuleFormErrors, FailWithoutChangingTheRecord) {
  DfRule rule;
  // A non-default value makes the comparison at the end catch a record that was reset to the
  // defaults as well as one that was half overwritten.
  rule.tenpen = true;
  const DfRule before = rule;
  BinaryReader r(GetParam().bytes);
  try {
    rule.Read(r);
    FAIL() << "no error";
  } catch (const DataError& e) {
    EXPECT_EQ(e.kind(), GetParam().kind) << e.what();
    if (GetParam().message) {
      EXPECT_STREQ(e.what(), GetParam().message);
    }
  }
  EXPECT_EQ(rule, before);
}

// The index counts from the start of the whole form, so 3 is the first body byte, after two
// version bytes and the count.
std::vector<uint8_t> WithByte(std::vector<uint8_t> bytes, size_t index, uint8_t value) {
  bytes[index] = value;
  return bytes;
}

const std::vector<uint8_t> kDefault6 = Hex("01 36 0C 3C AB 0A 4E 40 3C 20 09 C1 11 C1 00");

// A missing version or count is EndOfData, while a body shorter than its count, or too short for
// the fields, is Index. Bits are numbered from the lowest bit of each body byte: FC sets bits 6
// and 7, and bit 8 is already set in the next byte, AB, so playerNum reads 7. With 7C and AA only
// bit 6 remains, which reads 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuleFormErrors,
    testing::Values(
        BadForm{"Version7", Hex("01 37 0C"), DataError::Kind::UnknownVersion, "unknown version=7"},
        BadForm{"Version06", Hex("02 30 36 0C"), DataError::Kind::UnknownVersion,
                "unknown version=06"},
        BadForm{"EmptyVersion", Hex("00 0C"), DataError::Kind::UnknownVersion, "unknown version="},
        BadForm{"NoVersion", {}, DataError::Kind::EndOfData, nullptr},
        BadForm{"NoLength", Hex("01 36"), DataError::Kind::EndOfData, nullptr},
        BadForm{"ZeroLength", Hex("01 36 00"), DataError::Kind::Index, nullptr},
        BadForm{"CutShort", Hex("01 36 0C 3C AB 0A 4E 40"), DataError::Kind::Index, nullptr},
        BadForm{"ShortLength", Hex("01 36 05 3C AB 0A 4E 40 3C 20"), DataError::Kind::Index,
                nullptr},
        // playerNum 7 (bits 6-8), then 1 and 0.
        BadForm{"PlayerNum7", WithByte(kDefault6, 3, 0xFC), DataError::Kind::OutOfRange,
                "invalid playerNum=7"},
        BadForm{"PlayerNum1", WithByte(WithByte(kDefault6, 3, 0x7C), 4, 0xAA),
                DataError::Kind::OutOfRange, "invalid playerNum=1"},
        BadForm{"JkNum3", WithByte(kDefault6, 4, 0xAF), DataError::Kind::OutOfRange,
                "invalid jkNum=3"},
        BadForm{"StartType0", WithByte(kDefault6, 6, 0x46), DataError::Kind::OutOfRange,
                "invalid startType=0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RuleString, BadTextFails) {
  // "ATYM" decodes to 01 36 0C, a header with no body, and "AQ==" to a lone 01 that promises a
  // version character. The long text is the default form with its last character cut off.
  for (const char* text : {"", "ATYM", "not base64!", "ATYMPKsKTkA8IAnBEcE", "AQ=="}) {
    EXPECT_THROW(RuleString::Parse(text), DataError) << text;
  }
  // Bytes after the form are ignored.
  EXPECT_EQ(
      RuleString::Parse(Base64::Encode(Hex("01 36 0C 3C AB 0A 4E 40 3C 20 09 C1 11 C1 00 FF"))),
      DfRule());
}

}  // namespace
}  // namespace daifugo
