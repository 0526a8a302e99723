/*
 * Finds users by one of two keys. The public methods differ only in the form fields they write;
 * Search does the rest for both, from clearing the old result to reading the answer. An empty
 * result may mean no match or a failed request, so the connector's result status has to tell
 * which.
 */
#include "server/ConnectorGetUserList.h"

namespace daifugo {

engine::Task ConnectorGetUserList::ConnectByFriendId(std::string friendId,
                                                     std::function<void()> onFinish) {
  engine::Task search =
      Search([friendId](MessagePackData& form) { form.Set("target_friend_id", friendId); },
             std::move(onFinish));
  co_await search;
}

engine::Task ConnectorGetUserList::ConnectByInheritCode(std::string inheritName,
                                                        std::string inheritCode,
                                                        std::function<void()> onFinish) {
  engine::Task search = Search(
      [inheritName, inheritCode](MessagePackData& form) {
        form.Set("target_inherit_name", inheritName);
        form.Set("target_inherit_code", inheritCode);
      },
      std::move(onFinish));
  co_await search;
}

engine::Task ConnectorGetUserList::Search(ActionMsgPack form, std::function<void()> onFinish) {
  // Cleared first, so found() cannot return a user from an earlier search. This also ends the
  // validity of pointers it gave out.
  founds_.clear();
  engine::Task request = AppServerConnector::Connect(
      "get_user_list", std::move(form),
      [this](const MessagePackData& answer) { ReadAnswer(answer); }, std::move(onFinish));
  co_await request;
}

void ConnectorGetUserList::ReadAnswer(const MessagePackData& answer) {
  // Filled locally and moved in at the end: an entry that throws leaves no half-read list behind.
  std::vector<Player> found;
  if (answer.ContainsKey("user_list")) {
    const MessagePackData list = answer.GetData("user_list");
    for (const ProtocolValue::Entry& entry : list.entries()) {
      // The entry's key serves only the error text: a non-map under "0" gives "not a map:
      // user_list.0".
      if (!entry.second.IsMap()) throw MessagePackError("not a map: user_list." + entry.first);
      const MessagePackData user(entry.second);
      found.push_back({user.GetString("user_id"), user.GetString("nickname"),
                       user.GetString("friend_id"), user.GetString("user_code")});
    }
  }
  founds_ = std::move(found);
}

}  // namespace daifugo
