#pragma once
// "exec_send_pn": asks the game server to push an invitation to the user's friends, to all
// of them (no targets) or to the listed user ids. Sent when the result status is 1.

#include <cstdint>
#include <string>
#include <vector>

#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorExecSendPN : public AppServerConnector {
 public:
  struct Form {
    std::string message;                // as the word check accepted it
    std::vector<std::int32_t> targets;  // empty: every friend
    std::string password;               // empty outside a password room
    std::string gameId;
  };

  engine::Task Connect(Form form);
  // The request's form fields as sent.
  static void Fill(MessagePackData& body, const Form& form);
};

}  // namespace daifugo
