#include "rules/DfGameResumeManager.h"

#include <stdexcept>

#include "rules/BinaryReader.h"
#include "rules/DfPlayer.h"

namespace daifugo {

DfGameResumeManager::DfGameResumeManager() {
  CreateW();
}

std::vector<uint8_t> DfGameResumeManager::resumeData() const {
  return w->bytes();
}

void DfGameResumeManager::CreateW() {
  w = std::make_unique<BinaryWriter>();
}

void DfGameResumeManager::DisposeW() {
  w.reset();
}

void DfGameResumeManager::WriteInit(const DfRule& rule, int32_t seed, int32_t roundCount,
                                    int32_t actionId,
                                    const std::vector<const DfCard*>& cardsRemoveHistory,
                                    RuleFormOptions options) {
  DisposeW();
  CreateW();
  rule.Write(*w, options);
  const std::vector<uint8_t> ruleBytes = w->bytes();
  BinaryReader reader(ruleBytes);
  ruleAsWritten_ = DfRule(reader);
  w->WriteInt32(seed);
  w->WriteInt32(roundCount);
  w->WriteInt32(actionId);
  DfCard::WriteList(*w, cardsRemoveHistory);
}

void DfGameResumeManager::WritePlayers(
    const std::vector<std::unique_ptr<DfPlayer>>& players,
    const std::vector<std::pair<DfGameRank, DfPlayer*>>& playersRank) {
  w->WriteByte(static_cast<uint8_t>(players.size()));
  for (const auto& player : players) w->WriteSByte(static_cast<int8_t>(player->id));
  for (const auto& [rank, player] : playersRank) {
    w->WriteSByte(static_cast<int8_t>(rank));
    w->WriteSByte(static_cast<int8_t>(player->id));
  }
}

void DfGameResumeManager::WriteGetAction(int action, const DfMeld* meld, bool doKakumei) {
  w->WriteSByte(static_cast<int8_t>(action));
  if (meld == nullptr) return;
  meld->Write(*w);
  w->WriteByte(doKakumei ? 1 : 0);
}

void DfGameResumeManager::WriteGetCards(const std::vector<const DfCard*>& cards) {
  DfCard::WriteList(*w, cards);
}

}  // namespace daifugo
