#pragma once
// What the hub and the roster need of the match component (the table's lock-step
// synchronisation) that sits on the hub's object: ending the match state, the resume string
// of a running game for a newcomer, and the engine's round count and seat ranks. The default
// is the state between games: no engine.

#include <cstdint>
#include <string>

#include "rules/DfGameRank.h"

namespace daifugo {

class HubMatch {
 public:
  virtual ~HubMatch() = default;

  // Ends the match state: drops the engine, empties the seat inboxes and the resume data.
  virtual void FinishGame() {}
  // The resume string of the running game that a newcomer needs.
  virtual std::string CreateResumeStr() const { return {}; }
  // Takes a resume string for the next engine set-up.
  virtual void SetResumeData(const std::string& resumeStr) { (void)resumeStr; }
  // True while the match holds an engine.
  virtual bool HasGame() const { return false; }
  // The engine's round count (rounds begun in this game); 0 without an engine.
  virtual std::int32_t RoundCount() const { return 0; }
  // The rank of that seat in the current engine; NONE without an engine or a rank.
  virtual DfGameRank RankOfSeat(std::int32_t dfId) const {
    (void)dfId;
    return DfGameRank::NONE;
  }
};

}  // namespace daifugo
