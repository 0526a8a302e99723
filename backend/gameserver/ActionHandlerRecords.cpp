// The match records' actions of the action table: the account first, then RecordActions. A
// game report's action log is kept only within what a long real game writes, and within the
// daily quota of its account and address.
#include "ActionHandler.h"
#include "wire/GameServerStatus.h"

namespace daifugo::gameserver {
namespace {

namespace status = engine::net::wire::GameServerStatus;

constexpr std::string_view kBadRequest = "リクエストが不正です。";
constexpr std::string_view kOverQuota =
    "記録の送信が多すぎます。\r\nしばらく待ってからお試しください。";
// A game of a hundred rounds with chat writes well under this.
constexpr std::size_t kMaxActionLog = 256 * 1024;
// What a stored report costs beside its log.
constexpr std::size_t kReportRowBytes = 512;

}  // namespace

void ActionHandler::ExecGameReport(const RequestBody& body, Answer& answer) {
  const std::optional<Account> account = RequireAccount(body, answer);
  if (!account) return;
  const std::size_t logBytes = body.Text("action").value_or("").size();
  if (logBytes > kMaxActionLog) {
    answer.SetError(status::kErrorError, kBadRequest);
    return;
  }
  if (!gameReportBytes_.Take(account->userId, body.caller(), logBytes + kReportRowBytes)) {
    answer.SetResult(status::kResultRefused, kOverQuota);
    return;
  }
  records_->ExecGameReport(*account, body, answer);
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
