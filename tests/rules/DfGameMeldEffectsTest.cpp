// The effects one meld raises, in order, under the rules that switch them on. The engine
// passes over the effect tests a meld cannot meet (effects the rule leaves off, numbers the
// meld does not hold); cases check the edges of that too: a joker standing for an effect
// number, and effects switched on one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EngineScript.h"
#include "rules/DfGame.h"

namespace daifugo {
namespace {

using test::EngineScript;
using V = std::vector<std::string>;

struct EffectCase {
  const char* name;
  std::function<void(DfRule&)> setup;
  V hands;
  V moves;
  V expected;  // the effect events from the last MELD on
};

TEST(DfGameMeldEffectsTest, EffectsOfTheLastMeld) {
  const std::vector<EffectCase> cases = {
      {"a joker standing for an 8 cuts when jokers take effects",
       [](DfRule& r) { r.jkKouka = DfRule::EnumJkKouka::ALL; },
       {"D03,S06,S07,JK1,S12", "S04,S11"},
       {"S06,S07,JK1=S08"},
       {"MELD", "HATIGIRI", "CLEAR_FIELD"}},
      {"a joker standing for an 8 does not cut when jokers take no effects",
       [](DfRule& r) { r.jkKouka = DfRule::EnumJkKouka::OFF; },
       {"D03,S06,S07,JK1,S12", "S04,S11"},
       {"S06,S07,JK1=S08"},
       {"MELD"}},
      {"a joker standing for a J turns the order",
       [](DfRule& r) { r.jkKouka = DfRule::EnumJkKouka::ALL; },
       {"D03,S09,S10,JK1,S13", "S04,S05"},
       {"S09,S10,JK1=S11"},
       {"MELD", "JBACK"}},
      {"no effect number, no effect under every number rule",
       [](DfRule& r) {
         r.skip = true;
         r._13Skip = true;
         r.reverse = true;
         r._12Reverse = true;
         r._12Bomber = true;
         r._10Sute = true;
         r._7Watashi = true;
       },
       {"D03,S04,H04,S06", "S05,S09"},
       {"S04,H04"},
       {"MELD"}},
      {"a 5 skips only with the skip rule",
       [](DfRule& r) { r.skip = true; },
       {"D03,S05,S06", "S04,S09"},
       {"S05"},
       {"MELD", "_5SKIP", "SKIP", "CLEAR_FIELD"}},  // two seats: the skip comes back round
      {"a 5 is plain without it",
       [](DfRule& r) { r.skip = false; },
       {"D03,S05,S06", "S04,S09"},
       {"S05"},
       {"MELD"}},
      {"four 8s revolve, then cut",
       [](DfRule&) {},
       {"D03,S08,H08,C08,D08,S09", "S04,S10"},
       {"S08,H08,C08,D08"},
       {"MELD", "KAKUMEI", "HATIGIRI", "CLEAR_FIELD"}},
      {"K-skip",
       [](DfRule& r) {
         r.skip = true;
         r._13Skip = true;
       },
       {"D03,S13,H13,S04", "S05,S06", "H05,H06"},
       {"S13,H13"},
       // two kings skip both other players: the turn comes back and the field is swept
       {"MELD", "_13SKIP", "SKIP", "SKIP", "CLEAR_FIELD"}},
      {"Q-reverse",
       [](DfRule& r) {
         r.reverse = true;
         r._12Reverse = true;
       },
       {"D03,S12,S04", "S05,S06", "H05,H06"},
       {"S12"},
       {"MELD", "_12REVERSE"}},
      {"two 9s clear",
       [](DfRule& r) { r._99Sya = true; },
       {"D03,S09,H09,S04", "S05,S06"},
       {"S09,H09"},
       {"MELD", "_99SYA", "CLEAR_FIELD"}},
      {"two 6s clear",
       [](DfRule& r) { r._66 = true; },
       {"D03,S06,H06,S04", "S05,S07"},
       {"S06,H06"},
       {"MELD", "_66", "CLEAR_FIELD"}},
      {"spade 3 on a joker",
       [](DfRule& r) { r.spade3 = true; },
       {"D03,JK1,S05", "S03,S06"},
       {"JK1", "S03"},
       {"MELD", "SPADE3", "CLEAR_FIELD"}},
      {"down number",
       [](DfRule& r) { r.downNumber = true; },
       {"D03,S10,S05", "S09,S06"},
       {"S10", "S09"},
       {"MELD", "DOWN_NUMBER"}},
      {"emperor",
       [](DfRule& r) { r.emperor = true; },
       {"D03,S05,C06,H07,D08,S10", "S04,S11"},
       {"S05,C06,H07,D08"},
       {"MELD", "EMPEROR", "KAIDAN_KAKUMEI", "KAKUMEI", "HATIGIRI", "CLEAR_FIELD"}},
  };
  for (const EffectCase& c : cases) {
    DfRule rule;
    c.setup(rule);
    EngineScript script;
    script.Start(rule, c.hands);
    script.TakeEvents();
    script.moves.assign(c.moves.begin(), c.moves.end());
    script.Run();
    const V all = test::Effects(script.TakeEvents());
    const auto last = std::find(all.rbegin(), all.rend(), "MELD");
    ASSERT_NE(last, all.rend()) << c.name;
    EXPECT_EQ(V(last.base() - 1, all.end()), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace daifugo
