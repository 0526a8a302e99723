#include "server/GameServerService.h"

#include "server/AppServerData.h"
#include "server/BuildConst.h"
#include "server/ServerSwitch.h"

namespace daifugo {

services::Account GameServerService::OwnAccount() const {
  const AppServerData& data = AppServerData::instance();
  return {data.userId(), data.userName(), data.friendId(), data.isLockTime(), data.onlineTicket()};
}

bool GameServerService::BwChooseShuffle() const {
  return ServerSwitch::BwChooseShuffle();
}

bool GameServerService::AppDebug() const {
  return BuildConst::APP_DEBUG();
}

}  // namespace daifugo
