// Profile changes: the once-a-day limit of renames and icon uploads, which the server holds
// whether or not the client asked "get_can_change_status" first (the first-boot name, the
// name replacing a rejected one and the removal of an icon are free), and the word check of
// chat texts and names.
#include <ctime>

#include "ActionHandler.h"
#include "wire/GameServerStatus.h"

namespace daifugo::gameserver {
namespace {

namespace status = engine::net::wire::GameServerStatus;

constexpr std::string_view kBadRequest = "リクエストが不正です。";
constexpr std::size_t kMaxCheckBytes = 1024;
}  // namespace

std::string ActionHandler::Today() const {
  const std::time_t now = std::chrono::system_clock::to_time_t(clock_());
  std::tm local{};
  localtime_r(&now, &local);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &local);
  return day;
}

bool ActionHandler::AskProfileChange(std::int64_t userId, int kind) {
  return store_.GetProfileChange(userId, kind).day != Today();
}

bool ActionHandler::TakeProfileChange(std::int64_t userId, int kind) {
  return store_.TakeProfileChange(userId, kind, Today());
}

void ActionHandler::ExecCheckWord(const RequestBody& body, Answer& answer) {
  if (!RequireAccount(body, answer)) return;
  const long long checkType = body.Integer("check_type").value_or(0);
  const std::optional<std::string> text = body.Text("check_string");
  if ((checkType != 1 && checkType != 2) || !text || text->size() > kMaxCheckBytes) {
    answer.SetError(status::kErrorError, kBadRequest);
    return;
  }
  const std::optional<std::string> accepted = words_.Accept(*text);
  if (!accepted) {
    answer.SetResult(status::kResultRefused, kNgWord);
    return;
  }
  answer.SetResult(status::kResultOk, *accepted);
}

}  // namespace daifugo::gameserver
