// The engine passes over the effect tests a meld cannot meet (effects the rule leaves off,
// numbers the meld does not hold); these cases check the edges of that: a joker standing for
// an effect number, and effects switched on one by one.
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
