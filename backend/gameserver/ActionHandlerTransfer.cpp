// The account transfer: issuing the code, looking an account up by name and code, and moving
// it to the asking device. Lookups are rate-limited per asking device and address; a lookup over
// the limit is answered like a miss.
#include "ActionHandler.h"
#include "wire/GameServerStatus.h"

namespace daifugo::gameserver {
namespace {

namespace status = engine::net::wire::GameServerStatus;

constexpr std::string_view kBadRequest = "リクエストが不正です。";
constexpr std::string_view kNotFound = "ユーザーが見つかりませんでした。";
constexpr std::string_view kTooMany =
    "短い時間に何度も試されました。\r\nしばらく待ってからお試しください。";
constexpr std::string_view kOwnAccount = "この端末のアカウントは引き継げません。";
constexpr std::size_t kMaxCodeLength = 64;

}  // namespace

// The code is nested in a "game" map and not set at the top level of the answer.
void ActionHandler::GetInheritCode(const RequestBody& body, Answer& answer) {
  const std::optional<Account> account = RequireAccount(body, answer);
  if (!account) return;
  ProtocolValue game = ProtocolValue::MakeMap();
  game.Set("inherit_code", Answer::Text(store_.IssueInheritCode(account->userId)));
  answer.Set("game", std::move(game));
  answer.SetResult(status::kResultOk, "");
}

// `miss` must not be null; it is written exactly when the returned list is empty, and says why.
std::vector<Account> ActionHandler::FindByInherit(const RequestBody& body, const std::string& name,
                                                  const std::string& code, std::string* miss) {
  std::vector<Account> found;
  // The limiter is asked before the input is looked at, so a request with a malformed name or code
  // goes through it too.
  if (!inheritLimiter_.Allow(body.termId(), body.caller())) {
    *miss = kTooMany;
    return found;
  }
  // An empty or overlong code, or a name no account could bear, skips the store and ends as an
  // ordinary miss.
  if (!code.empty() && code.size() <= kMaxCodeLength && IsAcceptableNickname(name)) {
    for (Account& account : store_.FindByInherit(name, code)) {
      if (!account.moved) found.push_back(std::move(account));
    }
  }
  if (found.empty()) *miss = kNotFound;
  return found;
}

void ActionHandler::ExecInherit(const RequestBody& body, Answer& answer) {
  const std::optional<Account> receiving = RequireAccount(body, answer);
  if (!receiving) return;
  const std::optional<std::string> name = body.Text("inherit_name");
  const std::optional<std::string> code = body.Text("inherit_code");
  if (!name || !code) {
    answer.SetError(status::kErrorError, kBadRequest);
    return;
  }
  std::string miss;
  const std::vector<Account> found = FindByInherit(body, *name, *code, &miss);
  // A lookup over the limit and a real miss share the refused status; only the text in `miss`
  // differs.
  if (found.empty()) {
    answer.SetResult(status::kResultRefused, miss);
    return;
  }
  // Just the first match is used, here and for the transfer. This test keeps an account from being
  // transferred onto itself.
  if (found.front().userId == receiving->userId) {
    answer.SetResult(status::kResultRefused, kOwnAccount);
    return;
  }
  // The order of arguments matters: the account found comes first, the asking device's account
  // second. A failed transfer is answered with the text of a miss.
  if (!store_.TransferAccount(found.front().userId, receiving->userId)) {
    answer.SetResult(status::kResultRefused, kNotFound);
    return;
  }
  answer.SetResult(status::kResultOk, "");
}

}  // namespace daifugo::gameserver
