/*
 * Converts rules to room text and back through RuleString.
 */
#include "services/OnlinePlay.h"

#include "rules/RuleString.h"
#include "services/GameServer.h"
#include "services/Services.h"

namespace daifugo::services {

std::string OnlinePlay::CreateRuleString(const DfRule& rule) const {
  // The server's shuffle switch is read on each call, so the form follows its current value.
  return RuleString::Create(rule, RuleFormOptions{Services::Server().BwChooseShuffle()});
}

DfRule OnlinePlay::CreateRule(std::string_view ruleString) const {
  return RuleString::Parse(ruleString);
}

}  // namespace daifugo::services
