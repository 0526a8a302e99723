// Icons: the icons of up to a page of users in one answer, and the upload or removal of the
// user's own icon. One answer carries at most kAnswerIconBytes of icons (a few of the largest,
// dozens of usual ones), so that many answers at once cost bounded memory: an id whose icon
// did not fit is left out of "icon_list", and the client asks for it again.
#include <algorithm>

#include "ActionHandler.h"
#include "wire/GameServerStatus.h"
#include "wire/PngHeader.h"

namespace daifugo::gameserver {
namespace {

namespace status = engine::net::wire::GameServerStatus;

constexpr std::string_view kBadRequest = "リクエストが不正です。";
constexpr std::string_view kBadIcon = "この画像は使用できません。";
constexpr std::string_view kIconLocked = "アイコンの変更は制限されています。";
constexpr std::string_view kIconOncePerDay =
    "アイコンの変更は１日１回までです。\r\nまた明日お試しください。";
constexpr std::size_t kMaxIdsPerRequest = 200;
constexpr std::size_t kAnswerIconBytes = 1024 * 1024;
constexpr int kIconPending = 0;
constexpr int kIconNone = -1;
constexpr int kIconLock = 4;

}  // namespace

void ActionHandler::GetIcon(const RequestBody& body, Answer& answer) {
  if (!RequireAccount(body, answer)) return;
  const std::optional<std::vector<std::string>> ids = body.TextArray("target_user_id");
  const long long getType = body.Integer("get_type").value_or(-1);
  if (!ids || ids->size() > kMaxIdsPerRequest || getType < 0 || getType > 2) {
    answer.SetError(status::kErrorError, kBadRequest);
    return;
  }
  std::vector<std::int64_t> userIds;
  for (const std::string& id : *ids) {
    if (!IsDecimal(id, 18)) {
      answer.SetError(status::kErrorError, kBadRequest);
      return;
    }
    userIds.push_back(std::stoll(id));
  }
  std::vector<std::int64_t> leftOut;
  std::map<std::int64_t, std::string> icons = store_.Icons(userIds, kAnswerIconBytes, &leftOut);
  ProtocolValue list = ProtocolValue::MakeMap();
  for (std::int64_t id : userIds) {
    if (std::find(leftOut.begin(), leftOut.end(), id) != leftOut.end()) continue;
    const auto found = icons.find(id);
    std::string key(1, '_');
    key.append(std::to_string(id));
    list.Set(key, found == icons.end() ? ProtocolValue() : ProtocolValue::Raw(found->second));
  }
  answer.Set("icon_list", std::move(list));
  answer.SetResult(status::kResultOk, "");
}

void ActionHandler::ExecIcon(const RequestBody& body, Answer& answer) {
  const std::optional<Account> account = RequireAccount(body, answer);
  if (!account) return;
  const std::optional<std::string> icon = body.Text("icon");
  if (!icon) {
    answer.SetError(status::kErrorError, kBadRequest);
    return;
  }
  if (account->iconStatus == kIconLock) {
    answer.SetResult(status::kResultRefused, kIconLocked);
    return;
  }
  std::uint32_t width = 0, height = 0;
  if (!icon->empty() && !engine::net::wire::PngHeader::ReadWhole(*icon, &width, &height)) {
    answer.SetResult(status::kResultRefused, kBadIcon);
    return;
  }
  if (!icon->empty() && !TakeProfileChange(account->userId, 1)) {
    answer.SetResult(status::kResultRefused, kIconOncePerDay);
    return;
  }
  store_.SetIcon(account->userId, *icon);
  store_.SetIconStatus(account->userId, icon->empty() ? kIconNone : kIconPending);
  answer.SetResult(status::kResultOk, "");
}

}  // namespace daifugo::gameserver
