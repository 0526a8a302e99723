#include "Answer.h"

#include "wire/ProtocolCodec.h"

namespace daifugo::gameserver {

void Answer::SetSystem(bool versionUp, engine::net::wire::DateTime serverTime,
                       ProtocolValue switches, ProtocolValue backward) {
  ProtocolValue system = ProtocolValue::MakeMap();
  system.Set("vup_app", Flag(versionUp));
  system.Set("utc_date", Text(engine::net::wire::GameServerDate::Format(serverTime, true)));
  if (switches.IsMap() && !switches.map()->empty()) system.Set("switch", std::move(switches));
  if (backward.IsMap() && !backward.map()->empty()) system.Set("backward", std::move(backward));
  root_.Set("system", std::move(system));
}

void Answer::SetError(int status, std::string_view text) {
  ProtocolValue error = ProtocolValue::MakeMap();
  error.Set("status", Number(status));
  error.Set("text", Text(text));
  root_.Set("error", std::move(error));
}

void Answer::SetResult(int status, std::string_view text) {
  ProtocolValue result = ProtocolValue::MakeMap();
  result.Set("status", Number(status));
  result.Set("text", Text(text));
  root_.Set("result", std::move(result));
}

std::string Answer::Pack() const {
  return engine::net::wire::ProtocolCodec::Encode(root_);
}

}  // namespace daifugo::gameserver
