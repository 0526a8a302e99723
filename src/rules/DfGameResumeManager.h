#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DfCard.h"
#include "rules/DfGameRank.h"
#include "rules/DfMeld.h"
#include "rules/DfRule.h"
#include "rules/RuleFormOptions.h"

namespace daifugo {

class DfPlayer;

// The engine's replay log: the header of the round (rule, seed, counters, removed-card history,
// seats and previous ranks) and then every decision in the order the engine obtained it. The
// engine writes it while it plays; a fresh engine reads it back to rebuild the round, with
// DfGameReplayListener answering the engine's questions from the recorded decisions.
//
// The bytes read come from another client, so every value is checked as it is decoded; a
// malformed or cut-short log ends in a DataError, never in undefined behaviour.
class DfGameResumeManager {
 public:
  using CardList = std::vector<const DfCard*>;
  using Seats = std::vector<std::unique_ptr<DfPlayer>>;
  using RankTable = std::vector<std::pair<DfGameRank, DfPlayer*>>;

  DfGameResumeManager();
  ~DfGameResumeManager();
  DfGameResumeManager(const DfGameResumeManager&) = delete;
  DfGameResumeManager& operator=(const DfGameResumeManager&) = delete;

  // ---- writing ----

  // A copy of every byte written so far (header and records).
  std::vector<uint8_t> resumeData() const;

  // Starts a new log with header fields 1 to 5, the rule in the form the options choose.
  void WriteInit(const DfRule& rule, int32_t seed, int32_t roundCount, int32_t actionId,
                 const CardList& cardsRemoveHistory, RuleFormOptions options = {});
  // The same with the rule form given as bytes (version text, length, bits), written as they
  // are: a rebuilt round repeats the form its writer chose, whatever version that was.
  void WriteInit(std::span<const uint8_t> ruleForm, int32_t seed, int32_t roundCount,
                 int32_t actionId, const CardList& cardsRemoveHistory);
  // The seat block: seat ids in seating order, then one (rank, seat id) pair per rank entry.
  void WritePlayers(const Seats& players, const RankTable& playersRank);
  // One turn decision: the action byte, and for a meld its form and the revolution flag.
  void WriteGetAction(int action, const DfMeld* meld, bool doKakumei);
  // One card choice.
  void WriteGetCards(const CardList& cards);
  // Takes over the log buffer and the kept rule form of an earlier manager, which is left
  // without them. The kept form is checked against every rule written, so it only spares work.
  void TakeWriterOf(DfGameResumeManager& earlier);

  // The rule exactly as the header carries it, read back from the bytes just written; the
  // engine plays this record so that every client deals from the same options.
  const DfRule& RuleAsWritten() const { return ruleAsWritten_; }
  // The rule form bytes of the last header written.
  std::span<const uint8_t> RuleFormAsWritten() const { return ruleFormAsWritten_; }

  // ---- reading ----

  // Opens a reader over a copy of the bytes and empties the exchange buffer.
  void setResumeData(std::span<const uint8_t> bytes);
  // The reader has used up the bytes (also true when nothing is being read).
  bool isEnd() const;

  // Header fields 1 to 5. The rule is a new record (defaults, then the form read over them);
  // the seed is kept for getRandomSeed and the rule form's bytes for ReadRuleForm. Counters
  // below zero and a history that repeats a card are refused.
  void ReadInit(DfRule& rule, int32_t& seed, int32_t& roundCount, int32_t& actionId,
                CardList& cardsRemoveHistory);
  // The seat block, into new seats and a new rank table. The seats must be ids 0..n-1 for a
  // table of 2 to 5, each once, and the pairs must give each seat exactly one of the ranks
  // in use at that table size.
  void ReadPlayers(Seats& players, RankTable& playersRank);
  // One turn decision: returns the action (1 PASS or 2 MELD; anything else is refused) and
  // for a meld fills `meld` (read fresh) and the revolution flag (0 or 1).
  int ReadGetAction(DfMeld& meld, bool& doKakumei);
  // One card list; `num` only sizes the new list.
  CardList ReadGetCards(int num);
  // A card choice for the replaying engine. For the exchange kinds the choices of one
  // exchange may have been recorded in another order than the engine asks for them: lists
  // that belong to other seats are kept aside until their seat asks. Nothing (not yet) when
  // the bytes hold no list for this request.
  std::optional<CardList> ReplayGetCards(const DfPlayer& player, int num, bool exchange);
  // Fails when exchange choices were read that no seat has taken: no recorded choice may be
  // lost when the replay stops.
  void CheckNoChoiceLeft() const;
  // The seed and the rule form of the header read.
  int32_t seed() const { return _seed; }
  std::span<const uint8_t> ReadRuleForm() const { return ruleFormRead_; }

  // Closes the reader and drops the bytes and the buffer.
  void DisposeR();

 private:
  void CreateW();
  void WriteHeaderTail(int32_t seed, int32_t roundCount, int32_t actionId,
                       const CardList& cardsRemoveHistory);
  BinaryReader& Reader();
  // The buffered or next recorded list that fits this exchange request.
  std::optional<CardList> TakeExchangeChoice(const DfPlayer& player, int num);

  int32_t _seed = 0;
  std::vector<uint8_t> msr;  // the bytes being replayed
  std::unique_ptr<BinaryReader> r;
  std::unique_ptr<BinaryWriter> w;
  std::vector<CardList> cardsBuffer;
  std::vector<uint8_t> ruleFormRead_;
  DfRule ruleAsWritten_;
  std::vector<uint8_t> ruleFormAsWritten_;  // the bytes ruleAsWritten_ was read from
  // The last rule written with its options, and its form.
  std::optional<DfRule> formRule_;
  RuleFormOptions formOptions_;
  std::vector<uint8_t> formBytes_;
};

}  // namespace daifugo
