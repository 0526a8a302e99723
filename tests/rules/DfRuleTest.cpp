/*
 * Checks the rule options in three ways: their defaults, the values computed from them, and the
 * field table that reads, writes, parses and formats each option by name. DfRule::Fields supplies
 * a getter and a setter per option, and the table test uses them to prove that each setter touches
 * one option alone. The text forms are pinned exactly, since the parser and the debug map spell
 * values differently. Each test builds its own rules, so none depends on another.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "rules/DfCard.h"
#include "rules/DfRule.h"

namespace daifugo {
namespace {

TEST(DfRule, Defaults) {
  const DfRule rule;
  EXPECT_EQ(rule.allottedTime, 60);
  EXPECT_EQ(rule.playerNum, 4);
  EXPECT_EQ(rule.jkNum, DfRule::EnumJkNum::_1);
  EXPECT_EQ(rule.KaidanCount(), 3);
  EXPECT_TRUE(rule.hatigiri && rule.jBack && rule.kakumei && rule.kakumeiPair &&
              rule.kakumeiKaidan && rule.kakumeiJk);
  EXPECT_FALSE(rule.reverse || rule.skip);
  EXPECT_TRUE(rule._9Reverse && rule._5Skip);
  EXPECT_EQ(rule.swapType, DfRule::EnumSwapType::DOUJI);
  EXPECT_EQ(rule.GetStartCard(), DfCard::D03);
  EXPECT_EQ(rule.ai, DfRule::EnumAI::Normal);
  EXPECT_EQ(rule.shuffle, DfRule::EnumShuffle::Reality);
  EXPECT_EQ(rule.kaidanMai, DfRule::EnumKaidanMai::_3);
  // The underlying number is pinned too, because the enum's value is the card count itself.
  EXPECT_EQ(static_cast<int>(rule.kaidanMai), 3);
  EXPECT_EQ(static_cast<int>(rule.startType), 1);
  EXPECT_TRUE(rule.Kakumei());
  EXPECT_TRUE(rule.KakumeiGaeshi());
  EXPECT_FALSE(rule.KakumeiGaeshiDelay());
  EXPECT_EQ(rule.JkNum(), 1);
  EXPECT_EQ(rule.ShibariCount(), 1);
  EXPECT_FALSE(rule.IsJkKoukaAll());
  EXPECT_EQ(rule.GetAllottedTime(), 60.0f);
}

TEST(DfRule, DerivedValues) {
  DfRule rule;
  rule.allottedTime = 0;
  EXPECT_TRUE(rule.isAllotedTimeInfinisy());
  // Zero seconds means no limit, expressed as the largest float so that a comparison with elapsed
  // time needs no special case.
  EXPECT_EQ(rule.GetAllottedTime(), std::numeric_limits<float>::max());
  EXPECT_EQ(rule.GetAllottedTime(), 3.4028235e38f);
  rule.kaidan = false;
  rule.kaidanMai = DfRule::EnumKaidanMai::_2;
  // With sequences off the count is 0, even though kaidanMai still says 2.
  EXPECT_EQ(rule.KaidanCount(), 0);
  rule.kakumeiPair = false;
  rule.kakumeiKaidan = false;
  // The kakumei flag itself is still on, but with neither pairs nor sequences to trigger it the
  // combined answer is false.
  EXPECT_FALSE(rule.Kakumei());
  rule.kakumeiGaeshi = DfRule::EnumKakumeiGaeshi::DELAY_KAKUMEI;
  EXPECT_TRUE(rule.KakumeiGaeshiDelay());
  struct Start {
    DfRule::EnumStartType type;
    const DfCard* card;
  };
  // DAIHINMIN names no card, so callers of GetStartCard must be ready for null.
  for (const Start& s : {Start{DfRule::EnumStartType::H3, DfCard::H03},
                         Start{DfRule::EnumStartType::C3, DfCard::C03},
                         Start{DfRule::EnumStartType::S3, DfCard::S03},
                         Start{DfRule::EnumStartType::DAIHINMIN, nullptr}}) {
    rule.startType = s.type;
    EXPECT_EQ(rule.GetStartCard(), s.card);
  }
}

TEST(DfRule, CopyThroughFormFollowsTheVersion) {
  DfRule rule;
  rule.shuffle = DfRule::EnumShuffle::Random;
  rule.tenpen = true;
  // Both options were moved off their defaults first, so an option lost in the copy would show.
  // With bwChooseShuffle set, the shuffle falls back to Reality while tenpen survives.
  const DfRule v6 = DfRule::CopyThroughForm(rule, {});
  EXPECT_EQ(v6, rule);
  const DfRule v5 = DfRule::CopyThroughForm(rule, {.bwChooseShuffle = true});
  EXPECT_EQ(v5.shuffle, DfRule::EnumShuffle::Reality);
  EXPECT_TRUE(v5.tenpen);
}

TEST(DfRuleFields, TableCoversEveryOptionByName) {
  const auto fields = DfRule::Fields();
  ASSERT_EQ(fields.size(), 66u);
  EXPECT_EQ(fields.front().name, "allottedTime");
  EXPECT_EQ(fields.back().name, "shuffle");
  std::set<std::string_view> names;
  const DfRule defaults;
  for (const DfRuleField& f : fields) {
    EXPECT_TRUE(names.insert(f.name).second) << f.name;
    EXPECT_TRUE(f.IsValid(f.get(defaults))) << f.name;
    // Every field's setter reaches exactly its own option.
    DfRule changed;
    // Picks a valid value that differs from the default: the last enum member or the maximum, or
    // the opposite end when the default is already there. A playerNum of 4 becomes 5.
    const int32_t other = f.kind == DfRuleField::Kind::Enum
                              ? (f.members.back().value == f.get(defaults) ? f.members.front().value
                                                                           : f.members.back().value)
                              : (f.get(defaults) == f.maxValue ? f.minValue : f.maxValue);
    f.set(changed, other);
    EXPECT_EQ(f.get(changed), other) << f.name;
    int differing = 0;
    for (const DfRuleField& g : fields) differing += g.get(changed) != g.get(defaults);
    // Exactly one difference catches a setter that also writes a neighbouring option, and two
    // table entries that share one option.
    EXPECT_EQ(differing, 1) << f.name;
  }
  EXPECT_EQ(DfRule::FindField("_12Bomber")->kind, DfRuleField::Kind::Bool);
  EXPECT_EQ(DfRule::FindField("nope"), nullptr);
}

TEST(DfRuleFields, ParseAndFormatValues) {
  const DfRuleField& jk = *DfRule::FindField("jkNum");
  EXPECT_EQ(jk.ParseValue("_2"), 2);
  // Enum values are parsed by member name, so the bare number is refused.
  EXPECT_EQ(jk.ParseValue("2"), std::nullopt);
  EXPECT_EQ(jk.FormatValue(0), "_0");
  const DfRuleField& seki = *DfRule::FindField("sekiGae");
  EXPECT_EQ(seki.ParseValue("Random"), 3);
  const DfRuleField& players = *DfRule::FindField("playerNum");
  EXPECT_EQ(players.ParseValue("5"), 5);
  EXPECT_EQ(players.ParseValue("6"), std::nullopt);
  // The whole text has to be a number; trailing characters are not ignored.
  EXPECT_EQ(players.ParseValue("4x"), std::nullopt);
  const DfRuleField& flag = *DfRule::FindField("kakumei");
  EXPECT_EQ(flag.ParseValue("false"), 0);
  // Flags accept words only, although they are stored as 0 and 1.
  EXPECT_EQ(flag.ParseValue("0"), std::nullopt);
  EXPECT_EQ(flag.FormatValue(1), "true");
  // Zero is no member of these enums, so a zero-filled value is rejected instead of passing as a
  // choice.
  EXPECT_FALSE(DfRule::FindField("kaidanMai")->IsValid(0));
  EXPECT_FALSE(DfRule::FindField("startType")->IsValid(0));
}

TEST(DfRule, DebugMap) {
  const auto map = DfRule().ToJson();
  // The version entry comes before the 66 fields, so each field sits one place later here than in
  // the table.
  ASSERT_EQ(map.size(), 67u);
  EXPECT_EQ(map[0], (std::pair<std::string, std::string>{"DATA_VERSION", "6"}));
  EXPECT_EQ(map[1], (std::pair<std::string, std::string>{"allottedTime", "60"}));
  EXPECT_EQ(map[3], (std::pair<std::string, std::string>{"jkNum", "_1"}));
  EXPECT_EQ(map[17], (std::pair<std::string, std::string>{"kakumei", "True"}));
  EXPECT_EQ(map[65], (std::pair<std::string, std::string>{"ai", "Normal"}));
  EXPECT_EQ(map[66], (std::pair<std::string, std::string>{"shuffle", "Reality"}));
  bool sawMiyako = false;
  // The key ends in a space and is matched exactly. Flags are capitalised in this map, unlike the
  // lower-case "true" of FormatValue.
  for (const auto& [key, value] : map) sawMiyako |= key == "miyakoOti " && value == "False";
  EXPECT_TRUE(sawMiyako);
}

}  // namespace
}  // namespace daifugo
