#pragma once
// "get_status": who the user is and everything the server keeps for the account. Its answer
// fills AppServerData and is handed to the readers of the other subsystems' blocks.

#include <cstdint>
#include <functional>
#include <string>

#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorGetStatus : public AppServerConnector {
 public:
  engine::Task Connect(std::function<void()> onFinish, bool restart);

  bool restart() const { return restart_; }
  bool inherited() const { return inherited_; }
  const std::string& newTermId() const { return newTermId_; }
  bool hasNewTermId() const { return !newTermId_.empty(); }
  bool hasLife() const { return hasLife_; }
  std::int32_t lifeNum() const { return lifeNum_; }
  std::int64_t lifeTimeNext() const { return lifeTimeNext_; }

 private:
  void WriteForm(MessagePackData& form) const;
  void ReadAnswer(const MessagePackData& answer);

  bool restart_ = false;
  bool inherited_ = false;
  std::string newTermId_;
  bool hasLife_ = false;
  std::int32_t lifeNum_ = 0;
  std::int64_t lifeTimeNext_ = 0;
};

}  // namespace daifugo
