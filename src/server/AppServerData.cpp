/*
 * Fills the process-wide account record from the status answer and answers small questions about
 * it. ParseResponse makes the full pass; the helpers for name, inherit code and push token can
 * also be run alone on an answer that carries their keys. Optional keys fall back to a default on
 * each pass, so a value the server stops sending does not linger from an earlier answer.
 */
#include "server/AppServerData.h"

#include "server/DeviceClock.h"
#include "services/GameServer.h"
#include "services/Services.h"
#include "wire/GameServerStatus.h"

namespace daifugo {

// Assigning a fresh record restores the defaults declared in the header, so a new field needs no
// extra line here.
void AppServerData::Clear() {
  AppServerData fresh;
  *this = fresh;
}

// The start is inclusive and the end exclusive: an event from 10:00 to 12:00 runs at 10:00 but not
// at 12:00. Without an event both dates are DateTime::min(), which makes the second test fail.
bool AppServerData::CheckHartEvent() const {
  const DateTime now = DeviceClock::LocalNow();
  return !(hartEvent_.startDate > now) && hartEvent_.endDate > now;
}

void AppServerData::SetBlockIconIfBad(bool block) const {
  if (iconStatus_ != IconStatus::Bad && iconStatus_ != IconStatus::Lock) return;
  services::Services::Server().IconCacheSetBlock(userId_, block);
}

// Fields are assigned as they are read, so when a required key throws, those before it already
// hold new values.
void AppServerData::ParseResponse(const MessagePackData& answer) {
  const MessagePackData user = answer.GetData("user");
  userId_ = user.GetString("user_id");
  userIdHashed_ = user.GetString("user_code");
  friendId_ = user.GetString("friend_id");
  onlineTicket_ =
      user.GetStringIf(engine::net::wire::GameServerStatus::kOnlineTicketKey, std::string());
  ParseResponseUserName(answer);
  ParseResponseInheritCode(answer);
  ccuLimit_ = answer.GetInt("ccu_limit");
  news_ = answer.GetStringIf("news", "");
  // Emptied first so that notices from an earlier answer do not pile up. The entry keys serve only
  // for the error text.
  messages_ = {};
  if (answer.ContainsKey("message")) {
    const MessagePackData notices = answer.GetData("message");
    for (const ProtocolValue::Entry& entry : notices.entries()) {
      if (!entry.second.IsMap()) throw MessagePackError("not a map: message." + entry.first);
      const MessagePackData notice(entry.second);
      messages_.push_back({notice.GetInt("id"), notice.GetDate("date"), notice.GetString("title"),
                           notice.GetString("text")});
    }
  }
  ngName_ = answer.GetBoolIf("ngname", false);
  iconStatus_ = static_cast<IconStatus>(
      answer.GetIntIf("icon_status", static_cast<std::int32_t>(IconStatus::None)));
  isLockChat_ = answer.GetBoolIf("lock_chat", false);
  isLockTime_ = answer.GetBoolIf("lock_time", false);
  isLockName_ = answer.GetBoolIf("lock_name", false);
  isLockZenkoku_ = answer.GetBoolIf("lock_zenkoku", false);
  ParseResponsePNToken(answer);
  // Reset even when the block is absent, which ends an event announced by an earlier answer.
  hartEvent_ = HartEvent{};
  if (answer.ContainsKey("hart_event")) {
    const MessagePackData event = answer.GetData("hart_event");
    hartEvent_.title = event.GetString("title");
    hartEvent_.startDate = event.GetDate("start_date");
    hartEvent_.endDate = event.GetDate("end_date");
  }
  // The same defaults as in the header, restored here because an earlier answer may have changed
  // them.
  chatChainInterval_ = 3;
  chatChainMax_ = 5;
  if (answer.ContainsKey("chat_chain")) {
    const MessagePackData chain = answer.GetData("chat_chain");
    chatChainInterval_ = chain.GetInt("interval");
    chatChainMax_ = chain.GetInt("max");
  }
}

void AppServerData::ParseResponseUserName(const MessagePackData& answer) {
  userName_ = answer.GetData("game").GetString("nickname");
}

void AppServerData::ParseResponseInheritCode(const MessagePackData& answer) {
  inheritCode_ = answer.GetData("game").GetString("inherit_code");
}

void AppServerData::ParseResponsePNToken(const MessagePackData& answer) {
  pnToken_ = answer.GetStringIf("pn_token", "");
}

}  // namespace daifugo
