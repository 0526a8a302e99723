#pragma once
// "exec_check_word": the server's word check of a chat text (check type 1) or a user name
// (2). Afterwards isResultOk tells whether the text is acceptable and resultText holds the
// form to use from now on, or the reason of a rejection.

#include <functional>
#include <string>

#include "server/AppServerConnector.h"

namespace daifugo {

class Dialog;
class DialogConnecting;

class ConnectorExexCheckWord : public AppServerConnector {
 public:
  enum class CheckType { Text = 1, Name = 2 };
  engine::Task Connect(std::string text, std::function<void()> onFinish, bool isName);
  // The check under the connecting overlay: accepted, onSuccess gets the server's form;
  // refused, the message box shows the reason and its OK runs onFailure. The request
  // component goes afterwards.
  engine::Task CheckNGWord(std::string text, std::function<DialogConnecting*()> getOverlay,
                           std::function<Dialog*()> getDialog,
                           std::function<void(const std::string&)> onSuccess,
                           std::function<void()> onFailure, bool isName);
};

}  // namespace daifugo
