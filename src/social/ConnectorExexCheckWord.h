#pragma once
// "exec_check_word": the server's word check of a chat text (check type 1) or a user name
// (2). Afterwards isResultOk tells whether the text is acceptable and resultText holds the
// form to use from now on, or the reason of a rejection.

#include <functional>
#include <string>

#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorExexCheckWord : public AppServerConnector {
 public:
  enum class CheckType { Text = 1, Name = 2 };
  engine::Task Connect(std::string text, std::function<void()> onFinish, bool isName);
};

}  // namespace daifugo
