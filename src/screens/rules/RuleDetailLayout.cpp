/*
 * Keeps a fixed table from group button name to row list and, apart from it, works out the values
 * a drop-down may offer. Rows returns a view into the static table, not a copy, while Items builds
 * a new vector from the rule's field table. The option names are the link between the two, and a
 * name the field table lacks yields no items.
 */
#include "screens/rules/RuleDetailLayout.h"

#include <array>
#include <map>
#include <vector>

#include "rules/DfRule.h"
#include "rules/DfRuleField.h"

namespace daifugo {
namespace {

using K = RuleField::Kind;
using Rows = std::vector<RuleRowLayout>;

// Built on first use and kept until the program ends, so the spans given out by Rows stay valid. A
// parent number is an index into the same list: {"kakumeiPair", K::Bool, 0} hangs under row 0,
// "kakumei". Inserting a row above a parent therefore means renumbering its children. Both rows of
// "buttonMiyako" have -1, so neither switches the other on.
const std::map<std::string_view, Rows>& Table() {
  static const std::map<std::string_view, Rows> table{
      {"buttonPlayerNum", {{"playerNum", K::Popup, -1}}},
      {"buttonKakumei",
       {{"kakumei", K::Bool, -1},
        {"kakumeiPair", K::Bool, 0},
        {"kakumeiKaidan", K::Bool, 0},
        {"kakumeiJk", K::Bool, 0},
        {"kakumeiConfirm", K::Bool, 0},
        {"kakumeiGaeshi", K::Popup, 0},
        {"_999", K::Bool, 0},
        {"_666", K::Bool, 0},
        {"_777", K::Bool, 0}}},
      {"buttonKaidan",
       {{"kaidan", K::Bool, -1},
        {"kaidanMai", K::Popup, 0},
        {"kaidanCanOverlap", K::Bool, 0},
        {"kaidanKouka", K::PopupKaidanTuyosa, 0},
        {"emperor", K::Bool, 0}}},
      {"buttonShibari",
       {{"shibari", K::Bool, -1},
        {"shibariSuit", K::Bool, 0},
        {"shibariKazu", K::Bool, 0},
        {"shibariGeki", K::Bool, 0},
        {"ryouShiba", K::Popup, 0},
        {"shibariMai", K::Popup, 0}}},
      {"button8Giri",
       {{"hatigiri", K::Bool, -1},
        {"_4tome", K::Bool, 0},
        {"sunaArashi", K::Bool, 0},
        {"_99Sya", K::Bool, 0},
        {"_66", K::Bool, 0}}},
      {"button11Back", {{"jBack", K::Bool, -1}, {"jReturn", K::Bool, 0}}},
      {"buttonKinshi",
       {{"kinshi", K::Bool, -1},
        {"kinshi2or3", K::Popup, 0},
        {"kinshi8giri", K::Bool, 0},
        {"kinshiJback", K::Bool, 0},
        {"kinshiJk", K::Popup, 0},
        {"kinshiSupe3", K::Popup, 0},
        {"kinshi7watashi", K::Bool, 0},
        {"kinshi10sute", K::Bool, 0},
        {"kinshi12Bomber", K::Popup, 0}}},
      {"buttonMiyako", {{"miyakoOti", K::Bool, -1}, {"gekokujyou", K::Bool, -1}}},
      {"buttonJk", {{"jkNum", K::Popup, -1}, {"jkKouka", K::Popup, 0}, {"spade3", K::Bool, 0}}},
      {"buttonReverse",
       {{"reverse", K::Bool, -1}, {"_9Reverse", K::Bool, 0}, {"_12Reverse", K::Bool, 0}}},
      {"buttonSkip", {{"skip", K::Bool, -1}, {"_5Skip", K::Bool, 0}, {"_13Skip", K::Bool, 0}}},
      {"button7Watashi", {{"_7Watashi", K::Bool, -1}, {"watashiNumManual", K::Bool, 0}}},
      {"button10Sute", {{"_10Sute", K::Bool, -1}, {"suteNumManual", K::Bool, 0}}},
      {"button12bomber", {{"_12Bomber", K::Bool, -1}}},
      {"buttonDownNumber", {{"downNumber", K::Bool, -1}}},
      {"buttonKoukan",
       {{"swapType", K::Popup, -1},
        {"tenpen", K::Bool, 0},
        {"chooseDaihinmin", K::Bool, 0},
        {"swapWithoutJk", K::Bool, 0}}},
      {"buttonGame",
       {{"ai", K::Popup, -1},
        {"allottedTime", K::AllottedTime, -1},
        {"startType", K::Popup, -1},
        {"sekiGae", K::Popup, -1},
        {"agariNagashi", K::Bool, -1},
        {"passOnce", K::Bool, -1},
        {"blindCard", K::Popup, -1},
        {"shuffle", K::Popup, -1}}},
  };
  return table;
}

}  // namespace

std::span<const RuleRowLayout> RuleDetailLayout::Rows(std::string_view buttonName,
                                                      bool withShuffle) {
  const auto it = Table().find(buttonName);
  if (it == Table().end()) return {};
  std::span<const RuleRowLayout> rows = it->second;
  // The row can be cut by shortening the view just because it stands last in its list; moved
  // further up, it would stay in. For "buttonGame" the 8 rows become 7, and since nothing hangs
  // under the last row, no parent index breaks. The table itself is unchanged.
  if (!withShuffle && !rows.empty() && rows.back().paramName == "shuffle")
    rows = rows.first(rows.size() - 1);
  return rows;
}

std::vector<int32_t> RuleDetailLayout::Items(std::string_view paramName) {
  std::vector<int32_t> items;
  const DfRuleField* f = DfRule::FindField(paramName);
  // This check comes before the turn-time case, so even "allottedTime" gives its steps only if the
  // field table knows it.
  if (f == nullptr) return items;
  // Must precede the general branches, which would offer each integer between the field's limits
  // instead of these six steps.
  if (paramName == "allottedTime") return {0, 10, 20, 30, 45, 60};
  // Members are taken in their listed order and their values may have gaps. Other kinds include
  // both limits: a range of 2 to 5 gives 2, 3, 4, 5, and a minimum above the maximum gives an
  // empty list.
  if (f->kind == DfRuleField::Kind::Enum) {
    for (const DfRuleField::Member& m : f->members) items.push_back(m.value);
  } else {
    for (int32_t v = f->minValue; v <= f->maxValue; ++v) items.push_back(v);
  }
  return items;
}

}  // namespace daifugo
