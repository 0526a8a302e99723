/*
 * Writes one invitation into the request's form and waits for the server; the answer gets no
 * handler here, so the caller reads the result status afterwards.
 */
#include "screens/push/ConnectorExecSendPN.h"

namespace daifugo {

void ConnectorExecSendPN::Fill(MessagePackData& body, const Form& form) {
  body.Set("notify_message", form.message);
  body.Set("password", form.password);
  body.Set("game_id", form.gameId);
  // Targets {7, 9} give send_all 0 and a send_targets list; no targets give send_all 1 and leave
  // the list out.
  body.Set("send_all", std::int32_t{form.targets.empty() ? 1 : 0});
  if (!form.targets.empty()) body.Set("send_targets", form.targets);
}

engine::Task ConnectorExecSendPN::Connect(Form form) {
  engine::Task request = AppServerConnector::Connect(
      "exec_send_pn", [form = std::move(form)](MessagePackData& body) { Fill(body, form); },
      nullptr, nullptr);
  co_await request;
}

}  // namespace daifugo
