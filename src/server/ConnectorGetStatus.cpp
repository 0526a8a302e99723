#include "server/ConnectorGetStatus.h"

#include "engine/net/wire/GameServerStatus.h"
#include "server/AppServerData.h"
#include "server/ClientDevice.h"
#include "server/ServerHooks.h"
#include "server/TemporaryData.h"

namespace daifugo {
namespace {

std::string StampOf(const std::function<std::string()>& stamp) {
  return stamp ? stamp() : "";
}

}  // namespace

engine::Task ConnectorGetStatus::Connect(std::function<void()> onFinish, bool restart) {
  inherited_ = false;
  newTermId_.clear();
  restart_ = restart;
  auto finish = [onFinish = std::move(onFinish)] {
    if (onFinish) onFinish();
    ServerHooks::Run(ServerHooks::Current().chatMessagesInit, "chat phrase palette");
  };
  engine::Task request = AppServerConnector::Connect(
      "get_status", [this](MessagePackData& form) { WriteForm(form); },
      [this](const MessagePackData& answer) { ReadAnswer(answer); }, std::move(finish));
  co_await request;
}

void ConnectorGetStatus::WriteForm(MessagePackData& form) const {
  const ClientDevice device = ClientDevice::Read();
  const ServerHooks& hooks = ServerHooks::Current();
  form.Set("os_detail", device.operatingSystem);
  form.Set("device_model", device.deviceModel);
  form.Set("restart", static_cast<std::int32_t>(restart_ ? 1 : 0));
  form.Set("friend_stamp", StampOf(hooks.friendStamp));
  form.Set("block_stamp", StampOf(hooks.blockStamp));
  if (device.storedDeviceId != device.deviceIdentifier) {
    form.Set("device_unique_id", device.deviceIdentifier);
  }
}

void ConnectorGetStatus::ReadAnswer(const MessagePackData& answer) {
  namespace status = engine::net::wire::GameServerStatus;
  if (!isResultOk()) {
    inherited_ = resultStatus() == status::kResultMoved;
    if (resultStatus() == status::kResultNewTermId) {
      newTermId_ = answer.GetStringIf("term_id_new", "");
    }
    return;
  }
  AppServerData::instance().ParseResponse(answer);
  const ServerHooks& hooks = ServerHooks::Current();
  ServerHooks::Hand(hooks.friendsParseResponse, "friend lists", answer);
  ServerHooks::Hand(hooks.blockListParseResponse, "block list", answer);
  ServerHooks::Hand(hooks.rankingParseResponseMaster, "ranking masters", answer);
  hasLife_ = answer.ContainsKey("life");
  if (hasLife_) {
    const MessagePackData life = answer.GetData("life");
    lifeNum_ = life.GetInt("num");
    lifeTimeNext_ = life.GetLong("time_next");
  }
  if (answer.ContainsKey("define")) TemporaryData::Instance().Read(answer.GetData("define"));
  ServerHooks::Hand(hooks.chatParseDefaultMessages, "default chat phrases", answer);
}

}  // namespace daifugo
