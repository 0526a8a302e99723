/*
 * Requests icons for a list of users and keeps the answer's map, from which the lookups read until
 * the next Connect or Clear.
 */
#include "server/ConnectorGetIcon.h"

namespace daifugo {

engine::Task ConnectorGetIcon::Connect(std::vector<std::string> userIds, Type getType,
                                       std::function<void()> onFinish) {
  // Dropped before sending, so that a request that fails does not leave the icons of an earlier
  // one to be taken for its own.
  icon_list_.reset();
  engine::Task request = AppServerConnector::Connect(
      "get_icon",
      [userIds = std::move(userIds), getType](MessagePackData& form) {
        form.Set("target_user_id", userIds);
        form.Set("get_type", static_cast<std::int32_t>(getType));
      },
      [this](const MessagePackData& answer) { ReadAnswer(answer); }, std::move(onFinish));
  co_await request;
}

void ConnectorGetIcon::ReadAnswer(const MessagePackData& answer) {
  icon_list_.reset();
  // An answer without the key leaves the optional empty, while an empty map is kept: hasIconList
  // is then true and HasEntries false.
  if (answer.ContainsKey("icon_list")) icon_list_ = answer.GetData("icon_list");
}

bool ConnectorGetIcon::HasEntry(const std::string& userId) const {
  return icon_list_ && icon_list_->ContainsKey("_" + userId);
}

bool ConnectorGetIcon::HasEntries() const {
  return icon_list_ && !icon_list_->entries().empty();
}

// No bytes can mean an id left out or a user without an icon; HasEntry tells them apart. User "42"
// is looked up as "_42".
std::optional<std::string> ConnectorGetIcon::GetIconBytes(const std::string& userId) const {
  if (!icon_list_) return std::nullopt;
  std::string key(1, '_');
  key += userId;
  if (!icon_list_->ContainsKey(key)) return std::nullopt;
  const ProtocolValue& value = (*icon_list_)[key];
  if (const std::string* bytes = value.raw()) return *bytes;
  return std::nullopt;  // nil, or a value of another form
}

}  // namespace daifugo
