/*
 * Fetches the account's state and spreads one answer over several subsystems. Connect resets the
 * transfer and terms results, WriteForm describes the device and the friend and block data already
 * held, and ReadAnswer either notes the reason for a refusal or passes the answer to each reader
 * in turn.
 */
#include "server/ConnectorGetStatus.h"

#include "server/AppServerData.h"
#include "server/ClientDevice.h"
#include "server/TemporaryData.h"
#include "services/Records.h"
#include "services/Services.h"
#include "services/Social.h"
#include "wire/GameServerStatus.h"

namespace daifugo {
engine::Task ConnectorGetStatus::Connect(std::function<void()> onFinish, bool restart) {
  inherited_ = false;
  newTermId_.clear();
  restart_ = restart;
  // The caller's callback may be empty; the chat messages are initialised after it in either case.
  auto finish = [onFinish = std::move(onFinish)] {
    if (onFinish) onFinish();
    services::Services::Friends().ChatMessagesInit();
  };
  engine::Task request = AppServerConnector::Connect(
      "get_status", [this](MessagePackData& form) { WriteForm(form); },
      [this](const MessagePackData& answer) { ReadAnswer(answer); }, std::move(finish));
  co_await request;
}

void ConnectorGetStatus::WriteForm(MessagePackData& form) const {
  const ClientDevice device = ClientDevice::Read();
  const services::Social& social = services::Services::Friends();
  form.Set("os_detail", device.operatingSystem);
  form.Set("device_model", device.deviceModel);
  form.Set("restart", static_cast<std::int32_t>(restart_ ? 1 : 0));
  form.Set("friend_stamp", social.FriendStamp());
  form.Set("block_stamp", social.BlockStamp());
  // The engine's own identifier is added only when the stored id has been replaced, so the server
  // gets both.
  if (device.storedDeviceId != device.deviceIdentifier) {
    form.Set("device_unique_id", device.deviceIdentifier);
  }
}

void ConnectorGetStatus::ReadAnswer(const MessagePackData& answer) {
  namespace status = engine::net::wire::GameServerStatus;
  // A refusal returns before any reader runs, so account, friends, rankings and life keep their
  // former values. If the new term id is absent, newTermId_ stays empty and hasNewTermId is false.
  if (!isResultOk()) {
    inherited_ = resultStatus() == status::kResultMoved;
    if (resultStatus() == status::kResultNewTermId) {
      newTermId_ = answer.GetStringIf("term_id_new", "");
    }
    return;
  }
  AppServerData::instance().ParseResponse(answer);
  services::Social& social = services::Services::Friends();
  social.FriendsParseResponse(answer);
  social.BlockListParseResponse(answer);
  services::Services::Record().RankingParseResponseMaster(answer);
  // Without a life block the old numbers remain in the fields, so hasLife must be checked before
  // they are used.
  hasLife_ = answer.ContainsKey("life");
  if (hasLife_) {
    const MessagePackData life = answer.GetData("life");
    lifeNum_ = life.GetInt("num");
    lifeTimeNext_ = life.GetLong("time_next");
  }
  if (answer.ContainsKey("define")) TemporaryData::Instance().Read(answer.GetData("define"));
  social.ChatParseDefaultMessages(answer);
}

}  // namespace daifugo
