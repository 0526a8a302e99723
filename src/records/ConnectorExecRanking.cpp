#include "records/ConnectorExecRanking.h"

#include "records/RankingManager.h"

namespace daifugo {

engine::Task ConnectorExecRanking::Connect(std::string ruleString, std::int32_t pointAdd,
                                           std::function<void()> onFinish) {
  auto form = [ruleString, pointAdd](MessagePackData& data) {
    data.Set("rule", ruleString);
    data.Set("score", pointAdd);
  };
  auto parse = [](const MessagePackData& answer) {
    RankingManager::ParseResponseMasterIfAny(answer);
  };
  engine::Task request =
      AppServerConnector::Connect("exec_ranking", form, parse, std::move(onFinish));
  co_await request;
}

}  // namespace daifugo
