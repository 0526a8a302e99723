// A friend request the user sent and that is still pending: back, or withdraw it after a
// question.
#pragma once

#include <string_view>

#include "engine/Task.h"
#include "screens/friends/WindowFriend.h"

namespace daifugo {

class WindowRequestedTo : public WindowFriend {
 public:
  static constexpr std::string_view kQuestion = "友達申請を\r\n取り消しますか？";
  static constexpr std::string_view kWithdrawn = "友達申請を\r\n取り消しました。";

  void OnButtonBack() { Close(); }
  void OnButtonCancel();

  static void Build(engine::Object& root);

 private:
  engine::Task Withdraw();
};

}  // namespace daifugo
