/*
 * Holds one constant table that ties each group button to two plain functions: one tells whether a
 * rule uses the group, the other whether two rules agree on it. RuleView walks the table by index
 * to build, find and refresh its buttons, so the order here is also the order on screen. The
 * functions keep no state and read just the rules passed in. Most comparisons go through Switched,
 * so sub-options left over behind a switch that is off in both rules do not show up as a
 * difference.
 */
#include "screens/rules/RuleGroups.h"

#include <array>

namespace daifugo {
namespace {

// Equal when both switches are off; different when one is; otherwise the sub-options decide.
bool Switched(bool a, bool b, bool subEqual) {
  // With a on and b off both halves are false, so the groups differ even when subEqual is true.
  // Callers work out subEqual before the call; when both switches are off it is simply ignored.
  return (!a && !b) || (a && b && subEqual);
}

bool EqualKakumei(const DfRule& a, const DfRule& b) {
  return Switched(a.kakumei, b.kakumei,
                  a.kakumeiPair == b.kakumeiPair && a.kakumeiKaidan == b.kakumeiKaidan &&
                      a.kakumeiGaeshi == b.kakumeiGaeshi && a.kakumeiJk == b.kakumeiJk &&
                      a.kakumeiConfirm == b.kakumeiConfirm && a._999 == b._999 &&
                      a._666 == b._666 && a._777 == b._777);
}
bool EqualKaidan(const DfRule& a, const DfRule& b) {
  return Switched(a.kaidan, b.kaidan,
                  a.KaidanCount() == b.KaidanCount() && a.kaidanCanOverlap == b.kaidanCanOverlap &&
                      a.kaidanKouka == b.kaidanKouka && a.emperor == b.emperor);
}
bool EqualShibari(const DfRule& a, const DfRule& b) {
  return Switched(a.shibari, b.shibari,
                  a.shibariSuit == b.shibariSuit && a.shibariKazu == b.shibariKazu &&
                      a.shibariGeki == b.shibariGeki && a.ryouShiba == b.ryouShiba &&
                      a.shibariMai == b.shibariMai);
}
bool Equal8Giri(const DfRule& a, const DfRule& b) {
  return Switched(a.hatigiri, b.hatigiri,
                  a._4tome == b._4tome && a.sunaArashi == b.sunaArashi && a._99Sya == b._99Sya &&
                      a._66 == b._66);
}
bool Equal11Back(const DfRule& a, const DfRule& b) {
  return Switched(a.jBack, b.jBack, a.jReturn == b.jReturn);
}
bool EqualKinshi(const DfRule& a, const DfRule& b) {
  return Switched(a.kinshi, b.kinshi,
                  a.kinshi2or3 == b.kinshi2or3 && a.kinshi8giri == b.kinshi8giri &&
                      a.kinshiJback == b.kinshiJback && a.kinshiJk == b.kinshiJk &&
                      a.kinshiSupe3 == b.kinshiSupe3 && a.kinshi7watashi == b.kinshi7watashi &&
                      a.kinshi10sute == b.kinshi10sute && a.kinshi12Bomber == b.kinshi12Bomber);
}
bool EqualMiyako(const DfRule& a, const DfRule& b) {
  // No switch is applied here: two rules with miyakoOti off still differ when their gekokujyou
  // differs, although the button's on state looks at miyakoOti alone.
  return a.miyakoOti == b.miyakoOti && a.gekokujyou == b.gekokujyou;
}
bool EqualJk(const DfRule& a, const DfRule& b) {
  // The joker count acts as the switch: two rules without jokers agree whatever jkKouka and spade3
  // hold. If just one has none, the stored fields below decide.
  if (a.JkNum() == 0 && b.JkNum() == 0) return true;
  return a.jkNum == b.jkNum && a.jkKouka == b.jkKouka && a.spade3 == b.spade3;
}
bool EqualReverse(const DfRule& a, const DfRule& b) {
  return Switched(a.reverse, b.reverse, a._9Reverse == b._9Reverse && a._12Reverse == b._12Reverse);
}
bool EqualSkip(const DfRule& a, const DfRule& b) {
  return Switched(a.skip, b.skip, a._5Skip == b._5Skip && a._13Skip == b._13Skip);
}
bool Equal7Watashi(const DfRule& a, const DfRule& b) {
  return Switched(a._7Watashi, b._7Watashi, a.watashiNumManual == b.watashiNumManual);
}
bool Equal10Sute(const DfRule& a, const DfRule& b) {
  return Switched(a._10Sute, b._10Sute, a.suteNumManual == b.suteNumManual);
}
bool EqualKoukan(const DfRule& a, const DfRule& b) {
  // swapType is compared like the other options and not as a switch, so the remaining three count
  // even when both rules have it OFF.
  return a.swapType == b.swapType && a.tenpen == b.tenpen &&
         a.chooseDaihinmin == b.chooseDaihinmin && a.swapWithoutJk == b.swapWithoutJk;
}
bool EqualGame(const DfRule& a, const DfRule& b) {
  // The group has no switch and its button is always on, so each option listed here counts in
  // every comparison.
  return a.ai == b.ai && a.allottedTime == b.allottedTime && a.startType == b.startType &&
         a.sekiGae == b.sekiGae && a.agariNagashi == b.agariNagashi && a.passOnce == b.passOnce &&
         a.blindCard == b.blindCard;
}

// An entry's position is also its index in RuleView's captions, grid and button array, so adding
// or moving one means changing kCaptions in the same way and keeping kCount right. Too many
// entries fail to compile, but too few would leave null function pointers at the end, which
// RuleView would call. The player count and game groups are on in any rule; reset is on just in a
// changeable view and compares as equal, so it is never marked as different.
const std::array<RuleGroup, RuleGroups::kCount> kGroups{{
    {"buttonPlayerNum", [](const DfRule&, bool) { return true; },
     [](const DfRule& a, const DfRule& b) { return a.playerNum == b.playerNum; }},
    {"buttonKakumei", [](const DfRule& r, bool) { return r.kakumei; }, EqualKakumei},
    {"buttonKaidan", [](const DfRule& r, bool) { return r.kaidan; }, EqualKaidan},
    {"buttonShibari", [](const DfRule& r, bool) { return r.shibari; }, EqualShibari},
    {"button8Giri", [](const DfRule& r, bool) { return r.hatigiri; }, Equal8Giri},
    {"button11Back", [](const DfRule& r, bool) { return r.jBack; }, Equal11Back},
    {"buttonKinshi", [](const DfRule& r, bool) { return r.kinshi; }, EqualKinshi},
    {"buttonMiyako", [](const DfRule& r, bool) { return r.miyakoOti; }, EqualMiyako},
    {"buttonJk", [](const DfRule& r, bool) { return r.JkNum() > 0; }, EqualJk},
    {"buttonReverse", [](const DfRule& r, bool) { return r.reverse; }, EqualReverse},
    {"buttonSkip", [](const DfRule& r, bool) { return r.skip; }, EqualSkip},
    {"button7Watashi", [](const DfRule& r, bool) { return r._7Watashi; }, Equal7Watashi},
    {"button10Sute", [](const DfRule& r, bool) { return r._10Sute; }, Equal10Sute},
    {"button12bomber", [](const DfRule& r, bool) { return r._12Bomber; },
     [](const DfRule& a, const DfRule& b) { return a._12Bomber == b._12Bomber; }},
    {"buttonDownNumber", [](const DfRule& r, bool) { return r.downNumber; },
     [](const DfRule& a, const DfRule& b) { return a.downNumber == b.downNumber; }},
    {"buttonKoukan", [](const DfRule& r, bool) { return r.swapType != DfRule::EnumSwapType::OFF; },
     EqualKoukan},
    {"buttonGame", [](const DfRule&, bool) { return true; }, EqualGame},
    {"buttonReset", [](const DfRule&, bool changable) { return changable; },
     [](const DfRule&, const DfRule&) { return true; }},
}};

}  // namespace

// The span points at the constant table itself, so it stays valid while the program runs and
// callers may keep pointers to its entries.
std::span<const RuleGroup> RuleGroups::All() {
  return kGroups;
}

const RuleGroup* RuleGroups::Find(std::string_view buttonName) {
  // The name must match exactly, including case; an unknown name gives null, which the caller has
  // to check.
  for (const RuleGroup& g : kGroups)
    if (g.buttonName == buttonName) return &g;
  return nullptr;
}

}  // namespace daifugo
