#pragma once
// The table's match component on the hub's object, as the hub and the roster see it.

#include "online/HubMatch.h"

namespace daifugo::table {
class GameManager;
}

namespace daifugo {

class TableMatch : public HubMatch {
 public:
  explicit TableMatch(table::GameManager& gameManager) : gameManager_(gameManager) {}

  void FinishGame() override;
  std::string CreateResumeStr() const override;
  void SetResumeData(const std::string& resumeStr) override;
  bool HasGame() const override;
  std::int32_t RoundCount() const override;
  DfGameRank RankOfSeat(std::int32_t dfId) const override;

  table::GameManager& gameManager() const { return gameManager_; }

 private:
  table::GameManager& gameManager_;
};

}  // namespace daifugo
