// The match records' actions of the action table: the account first, then RecordActions.
#include "ActionHandler.h"

namespace daifugo::gameserver {

void ActionHandler::ExecGameReport(const RequestBody& body, Answer& answer) {
  if (const std::optional<Account> account = RequireAccount(body, answer)) {
    records_->ExecGameReport(*account, body, answer);
  }
}

void ActionHandler::GetRanking(const RequestBody& body, Answer& answer) {
  if (const std::optional<Account> account = RequireAccount(body, answer)) {
    std::vector<std::int64_t> friends;
    for (const SocialStore::Person& p : social_->People(account->userId)) {
      if (p.link == SocialStore::Link::Friend) friends.push_back(p.userId);
    }
    records_->GetRanking(*account, body, answer, friends);
  }
}

void ActionHandler::GetRankingResult(const RequestBody& body, Answer& answer) {
  if (const std::optional<Account> account = RequireAccount(body, answer)) {
    records_->GetRankingResult(*account, body, answer);
  }
}

void ActionHandler::ExecRanking(const RequestBody& body, Answer& answer) {
  if (const std::optional<Account> account = RequireAccount(body, answer)) {
    records_->ExecRanking(*account, body, answer);
  }
}

}  // namespace daifugo::gameserver
