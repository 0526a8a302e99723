/*
 * Scores how far two rules agree, using one table of option groups for both the points and the
 * normalised copy. Points become a rate by division by the full score, and the rate becomes a
 * whole percentage. The normalised copy resets the same sub-options that scoring ignores when a
 * group is off, so a change to the table affects both.
 */
#include "rules/RateOfSameRule.h"

#include <cmath>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "rules/RuleSet.h"

namespace daifugo {

namespace {

// A group of the score table. With a governing option: both off (value 0) scores `1 + subs`,
// both on with the same value 1 plus one per equal sub-option, different values 0. Without
// one, each listed option scores one point when equal.
struct ScoreGroup {
  std::string_view governing;
  std::vector<std::string_view> options;
};

// A full match adds up to 65, one point per listed name, governing ones included. The shuffle
// field is in no group, so rules that differ only there still score 65.
const std::vector<ScoreGroup>& ScoreTable() {
  static const std::vector<ScoreGroup> table = {
      {"", {"playerNum"}},
      {"kakumei",
       {"kakumeiPair", "kakumeiKaidan", "kakumeiGaeshi", "kakumeiJk", "kakumeiConfirm", "_999",
        "_666", "_777"}},
      {"kaidan", {"kaidanMai", "kaidanCanOverlap", "kaidanKouka", "emperor"}},
      {"shibari", {"shibariSuit", "shibariKazu", "shibariGeki", "ryouShiba", "shibariMai"}},
      {"hatigiri", {"_4tome"}},
      {"", {"sunaArashi", "_99Sya", "_66"}},
      {"jBack", {"jReturn"}},
      {"kinshi",
       {"kinshi2or3", "kinshi8giri", "kinshiJk", "kinshiSupe3", "kinshi12Bomber", "kinshiJback",
        "kinshi7watashi", "kinshi10sute"}},
      {"", {"miyakoOti", "gekokujyou"}},
      {"jkNum", {"jkKouka", "spade3"}},
      {"reverse", {"_12Reverse", "_9Reverse"}},
      {"skip", {"_13Skip", "_5Skip"}},
      {"_7Watashi", {"watashiNumManual"}},
      {"_10Sute", {"suteNumManual"}},
      {"", {"_12Bomber", "downNumber"}},
      {"swapType", {"chooseDaihinmin", "swapWithoutJk"}},
      {"", {"tenpen"}},
      {"", {"ai", "allottedTime", "startType", "sekiGae", "blindCard", "agariNagashi", "passOnce"}},
  };
  return table;
}

int32_t Value(const DfRule& rule, std::string_view name) {
  return DfRule::FindField(name)->get(rule);
}

int32_t EqualCount(const DfRule& a, const DfRule& b, const std::vector<std::string_view>& names) {
  int32_t points = 0;
  for (std::string_view name : names) points += Value(a, name) == Value(b, name) ? 1 : 0;
  return points;
}

// For kaidan with its four sub-options, both off gives 5, both on with one sub-option different
// gives 4, and on against off gives 0. A governing option need not be a flag: jkNum 1 against 2
// also gives 0.
int32_t GroupPoints(const ScoreGroup& group, const DfRule& a, const DfRule& b) {
  if (group.governing.empty()) return EqualCount(a, b, group.options);
  const int32_t ga = Value(a, group.governing);
  if (ga != Value(b, group.governing)) return 0;
  const auto full = static_cast<int32_t>(group.options.size()) + 1;
  return ga == 0 ? full : 1 + EqualCount(a, b, group.options);
}

// Made on first use, so that other static initialisers may rely on it.
int32_t PointMax() {
  // Any rule against itself earns every point, so the default values do not affect this maximum.
  static const int32_t points = RateOfSameRule::GetPoint(DfRule(), DfRule());
  return points;
}

}  // namespace

const int32_t RateOfSameRule::pointMax = PointMax();

int32_t RateOfSameRule::GetPoint(const DfRule& a, const DfRule& b) {
  int32_t points = 0;
  for (const ScoreGroup& group : ScoreTable()) points += GroupPoints(group, a, b);
  return points;
}

int32_t RateOfSameRule::GetPoint(const DfRule& rule, const RuleSet& ruleSet) {
  return GetPoint(ruleSet.currentRule(), rule);
}

float RateOfSameRule::GetRate(int32_t points) {
  // Calls the function instead of reading pointMax, which may not be set yet while other statics
  // are being initialised.
  if (points == PointMax()) return 1.0f;
  return static_cast<float>(points) / static_cast<float>(PointMax());
}

float RateOfSameRule::GetRate(const DfRule& rule, const RuleSet& ruleSet) {
  return GetRate(GetPoint(rule, ruleSet));
}

int32_t RateOfSameRule::GetPercent(float rate) {
  if (rate == 1.0f) return 100;
  const float percent = rate * 100.0f;
  // Rounding down keeps a partial match below 100: 64 of 65 points is a rate of about 0.985 and
  // shows as 98.
  return static_cast<int32_t>(std::floor(percent));
}

int32_t RateOfSameRule::GetPercent(const DfRule& rule, const RuleSet& ruleSet) {
  return GetPercent(GetRate(rule, ruleSet));
}

DfRule RateOfSameRule::GetRound(const DfRule& rule, RuleFormOptions options) {
  DfRule copy = DfRule::CopyThroughForm(rule, options);
  const DfRule defaults;
  for (const ScoreGroup& group : ScoreTable()) {
    // Groups without a governing option are never off, so their options stay as copied.
    if (group.governing.empty() || Value(rule, group.governing) != 0) continue;
    for (std::string_view name : group.options) {
      const DfRuleField* field = DfRule::FindField(name);
      // With hatigiri off, for example, _4tome returns to its default, so rules that differ only
      // in such an idle sub-option become alike.
      field->set(copy, field->get(defaults));
    }
  }
  return copy;
}

}  // namespace daifugo
