#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "rules/BinaryWriter.h"
#include "rules/DfCard.h"
#include "rules/DfGameRank.h"
#include "rules/DfMeld.h"
#include "rules/DfRule.h"
#include "rules/RuleFormOptions.h"

namespace daifugo {

class DfPlayer;

// The engine's replay log: the header of the round (rule, seed, counters, removed-card history,
// seats and previous ranks) and then every decision in the order the engine obtained it. This
// side writes the log while the engine plays.
class DfGameResumeManager {
 public:
  DfGameResumeManager();

  // A copy of every byte written so far (header and records).
  std::vector<uint8_t> resumeData() const;

  // Starts a new log with header fields 1 to 5.
  void WriteInit(const DfRule& rule, int32_t seed, int32_t roundCount, int32_t actionId,
                 const std::vector<const DfCard*>& cardsRemoveHistory,
                 RuleFormOptions options = {});
  // The seat block: seat ids in seating order, then one (rank, seat id) pair per rank entry.
  void WritePlayers(const std::vector<std::unique_ptr<DfPlayer>>& players,
                    const std::vector<std::pair<DfGameRank, DfPlayer*>>& playersRank);
  // One turn decision: the action byte, and for a meld its form and the revolution flag.
  void WriteGetAction(int action, const DfMeld* meld, bool doKakumei);
  // One card choice.
  void WriteGetCards(const std::vector<const DfCard*>& cards);

  // The rule exactly as the header carries it, read back from the bytes just written; the
  // engine plays this record so that every client deals from the same options.
  const DfRule& RuleAsWritten() const { return ruleAsWritten_; }

 private:
  void CreateW();
  void DisposeW();

  std::unique_ptr<BinaryWriter> w;
  DfRule ruleAsWritten_;
};

}  // namespace daifugo
