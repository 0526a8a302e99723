// Random and truncated inputs for every reader: each must end in a value or a DataError,
// never in a crash, a hang or a huge allocation (run under the sanitizer build too).
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "rules/ArrayUtil.h"
#include "rules/Base64.h"
#include "rules/DataError.h"
#include "rules/DfCard.h"
#include "rules/DfMeld.h"
#include "rules/DfRule.h"
#include "rules/RandomRecycle.h"
#include "rules/RuleSet.h"
#include "rules/RuleString.h"

namespace daifugo {
namespace {

using Reader = std::function<void(BinaryReader&)>;

// A small record for the readers that take a class. Read must take the fields in the order Write
// puts them, since the bytes carry no field names.
struct Record : ArrayUtil::ReaderWriter {
  int16_t a = 0;
  std::string b;
  void Read(BinaryReader& r) override {
    a = r.ReadInt16();
    b = r.ReadString();
  }
  void Write(BinaryWriter& w) const override {
    w.WriteInt16(a);
    w.WriteString(b);
  }
};

const std::vector<std::pair<const char*, Reader>>& Readers() {
  // Built once on first use and shared by all rounds. The values read are dropped, because only
  // how each reader ends matters here.
  static const std::vector<std::pair<const char*, Reader>> readers = {
      {"int32", [](BinaryReader& r) { ArrayUtil::Read<int32_t>(r); }},
      {"string", [](BinaryReader& r) { ArrayUtil::Read<std::string>(r); }},
      {"double", [](BinaryReader& r) { ArrayUtil::Read<double>(r); }},
      {"uint16", [](BinaryReader& r) { ArrayUtil::Read<uint16_t>(r); }},
      {"listInt", [](BinaryReader& r) { ArrayUtil::ReadList<int32_t>(r); }},
      {"listString", [](BinaryReader& r) { ArrayUtil::ReadList<std::string>(r); }},
      {"listCallback",
       [](BinaryReader& r) {
         ArrayUtil::ReadList(r, [](BinaryReader& in) { return in.ReadString(); });
       }},
      {"listRecords",
       [](BinaryReader& r) {
         ArrayUtil::ReadList(r, [](BinaryReader& in) { return ArrayUtil::ReadClass<Record>(in); });
       }},
      {"hashSet", [](BinaryReader& r) { ArrayUtil::ReadHashSet<std::string>(r); }},
      {"dic", [](BinaryReader& r) { ArrayUtil::ReadDic<int8_t, std::string>(r); }},
      {"dicClass", [](BinaryReader& r) { ArrayUtil::ReadDicClass<uint8_t, Record>(r); }},
      {"card", [](BinaryReader& r) { DfCard::Read(r); }},
      {"cardList",
       [](BinaryReader& r) {
         std::vector<const DfCard*> cards;
         DfCard::ReadList(r, cards);
       }},
      {"meld",
       [](BinaryReader& r) {
         DfMeld meld;
         meld.Read(r);
         // Whatever Read accepts must also survive use, so the meld is queried both ways and
         // printed.
         meld.getNumber(false);
         meld.getNumber(true);
         meld.ToString();
       }},
      {"ruleForm",
       [](BinaryReader& r) {
         DfRule rule(r);
         // A rule that was read without an error must also be writable as a string.
         RuleString::Create(rule);
       }},
      {"random", [](BinaryReader& r) { RandomRecycle().read(r); }},
      {"ruleSet",
       [](BinaryReader& r) {
         RuleSet sets;
         sets.Read(r);
         // Picking the current rule must work on any state that Read let through.
         sets.currentRule();
       }},
  };
  return readers;
}

void Feed(const char* name, const Reader& reader, const std::vector<uint8_t>& bytes) {
  BinaryReader r(bytes);
  // Only DataError counts as a proper refusal. Any other exception, such as std::bad_alloc from a
  // huge length, escapes and fails the test.
  try {
    reader(r);
  } catch (const DataError&) {
  }
  // Holds after a refusal as well: the reader may stop early but never beyond the input.
  ASSERT_LE(r.position(), bytes.size()) << name;
}

// Valid inputs of each reader, to be cut at every length and mutated.
std::vector<std::vector<uint8_t>> Seeds() {
  // Each seed is later given to every reader, not just its own, so readers also meet well-formed
  // data of the wrong kind.
  std::vector<std::vector<uint8_t>> seeds;
  BinaryWriter w;
  DfRule().Write(w);
  seeds.push_back(w.bytes());
  BinaryWriter meld;
  DfMeld m;
  m.type = DfMeld::Type::SEQ;
  for (const DfCard* c : DfCard::GetCards("S4,S5,JK1")) m.addCard(c);
  // The joker stands for S3, which completes the run S3, S4, S5 and puts a joker mapping into the
  // bytes.
  m.addJkMap(DfCard::JK1, DfCard::S03);
  m.Write(meld);
  seeds.push_back(meld.bytes());
  BinaryWriter list;
  // The middle string is one character of three UTF-8 bytes, so some cuts fall inside it.
  ArrayUtil::Write(list, std::vector<std::string>{"a", "\xE3\x81\x82", ""});
  seeds.push_back(list.bytes());
  BinaryWriter dic;
  OrderedDictionary<int8_t, std::string> d;
  d.Add(1, "x");
  d.Add(2, "yy");
  ArrayUtil::Write(dic, d);
  seeds.push_back(dic.bytes());
  BinaryWriter sets;
  RuleSet().Write(sets);
  seeds.push_back(sets.bytes());
  return seeds;
}

TEST(ReaderRobustness, TruncatedValidInputs) {
  for (const auto& seed : Seeds()) {
    // Runs from the empty input up to and including the uncut one.
    for (size_t len = 0; len <= seed.size(); ++len) {
      // A separate copy of just this length, so a read past the cut leaves the buffer instead of
      // finding the rest of the seed.
      const std::vector<uint8_t> cut(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(len));
      for (const auto& [name, reader] : Readers()) Feed(name, reader, cut);
    }
  }
}

TEST(ReaderRobustness, MutatedAndRandomInputs) {
  // A fixed seed makes a failing round repeatable with the same standard library; the distribution
  // below may map the numbers differently in another.
  std::mt19937 rng(20261218);
  std::uniform_int_distribution<int> byte(0, 255);
  const auto seeds = Seeds();
  for (int round = 0; round < 4000; ++round) {
    std::vector<uint8_t> bytes;
    if (round % 2 == 0) {
      // Halving the even round visits the seeds in turn: rounds 0, 2, 4 take seeds 0, 1, 2, and so
      // on around.
      bytes = seeds[static_cast<size_t>(round / 2) % seeds.size()];
      // Only even rounds get here, so this is 1 or 3: round 4 gives 1 and round 6 gives 3. A
      // position can be drawn twice, so fewer bytes may change.
      const int flips = 1 + round % 4;
      for (int i = 0; i < flips; ++i) {
        bytes[static_cast<size_t>(rng()) % bytes.size()] = static_cast<uint8_t>(byte(rng));
      }
    } else {
      // Lengths 0 to 39, so the empty input turns up too.
      bytes.resize(static_cast<size_t>(rng()) % 40);
      for (auto& b : bytes) b = static_cast<uint8_t>(byte(rng));
    }
    for (const auto& [name, reader] : Readers()) Feed(name, reader, bytes);
  }
}

TEST(ReaderRobustness, RuleStrings) {
  std::mt19937 rng(7);
  const std::string valid = RuleString::Create(DfRule());
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
  for (int round = 0; round < 4000; ++round) {
    std::string text = valid;
    if (round % 3 == 0) {
      // The + 1 lets the full string through uncut as well.
      text.resize(static_cast<size_t>(rng()) % (valid.size() + 1));
    } else if (round % 3 == 1) {
      // Swaps one character for another of the alphabet, so the length stays right and the damage
      // is in the content.
      text[static_cast<size_t>(rng()) % text.size()] = alphabet[rng() % alphabet.size()];
    } else {
      // Up to 31 characters, each with an even chance of coming from the alphabet or being any
      // byte at all.
      text.assign(static_cast<size_t>(rng()) % 32, ' ');
      for (char& c : text)
        c = static_cast<char>(rng() % 2 ? alphabet[rng() % alphabet.size()] : rng() % 256);
    }
    try {
      const DfRule rule = RuleString::Parse(text);
      // Whatever was accepted is a rule the engine can run with.
      EXPECT_GE(rule.playerNum, 2);
      EXPECT_LE(rule.playerNum, 5);
      // A failed EXPECT is recorded, not thrown, by default, so the catch below cannot hide it.
      for (const DfRuleField& f : DfRule::Fields()) EXPECT_TRUE(f.IsValid(f.get(rule))) << f.name;
    } catch (const DataError&) {
    }
  }
}

}  // namespace
}  // namespace daifugo
