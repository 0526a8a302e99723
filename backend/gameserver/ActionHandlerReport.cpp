// Bug reports from the clients, within a daily quota of bytes per account and address, and the
// heart action no client sends.
#include "ActionHandler.h"
#include "wire/GameServerStatus.h"

namespace daifugo::gameserver {
namespace {

namespace status = engine::net::wire::GameServerStatus;

constexpr std::string_view kBadRequest = "リクエストが不正です。";
// The client keeps its report well below this; anything beyond is not a report.
constexpr std::size_t kMaxStackTrace = 64 * 1024;
constexpr std::size_t kMaxDeviceText = 256;
constexpr std::string_view kOverQuota = "送信が多すぎます。\r\nしばらく待ってからお試しください。";

}  // namespace

void ActionHandler::ExecBugreport(const RequestBody& body, Answer& answer) {
  const std::optional<Account> account = RequireAccount(body, answer);
  if (!account) return;
  const std::optional<std::string> osDetail = body.Text("os_detail");
  const std::optional<std::string> model = body.Text("device_model");
  const std::optional<std::string> trace = body.Text("stack_trace");
  if (!osDetail || !model || !trace || osDetail->size() > kMaxDeviceText ||
      model->size() > kMaxDeviceText || trace->size() > kMaxStackTrace) {
    answer.SetError(status::kErrorError, kBadRequest);
    return;
  }
  const std::size_t bytes = osDetail->size() + model->size() + trace->size();
  if (!bugReportBytes_.Take(account->userId, body.caller(), bytes)) {
    answer.SetResult(status::kResultRefused, kOverQuota);
    return;
  }
  store_.AddBugReport(account->userId, *osDetail, *model, *trace);
  answer.SetResult(status::kResultOk, "");
}

void ActionHandler::ExecLife(const RequestBody& body, Answer& answer) {
  // No game consumes a heart: a harmless no-op for a client that sends it anyway.
  if (!RequireAccount(body, answer)) return;
  answer.SetResult(status::kResultOk, "");
}

}  // namespace daifugo::gameserver
