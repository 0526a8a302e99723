/*
 * Builds a rule's digest from the player number, the seconds and the names of options that are on.
 * With 4 players, 30 seconds, kakumei and hatigiri it gives "4人 30秒 革命 8切り".
 */
#include "screens/lobby/RuleSummary.h"

namespace daifugo::lobby {

std::string RuleSummary::Text(const DfRule& rule) {
  std::string text =
      std::to_string(rule.playerNum) + "人 " + std::to_string(rule.allottedTime) + "秒";
  const std::pair<bool, const char*> options[] = {{rule.kakumei, "革命"},
                                                  {rule.hatigiri, "8切り"},
                                                  {rule.jBack, "11バック"},
                                                  {rule.spade3, "スペ3"}};
  for (const auto& [on, name] : options) {
    if (on) text += std::string(" ") + name;
  }
  return text;
}

}  // namespace daifugo::lobby
