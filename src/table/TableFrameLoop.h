// The table's own phase stack and animation chain, stepped once per frame by the table
// controller. The phase on top says what the table waits for: nothing (the engine is stepped
// until something is pushed), the user's input, animations and chained actions, another
// seat's decision or a held-back pass. The stack's bottom entry is pushed again whenever it
// is popped, so the stack is never empty.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "rules/DfGame.h"
#include "table/TweenList.h"

namespace daifugo {

class TableFrameLoop {
 public:
  enum class Phase : int32_t {
    INIT = 0,
    LOOP = 1,
    INPUT_ACTION = 2,
    ANIME = 3,
    WAIT_OTHER_PLAYER = 4,
    WAIT_DELAY_PASS = 5,
    FINISH = 6,
  };
  // Engine steps within one frame before the engine counts as a runaway.
  static constexpr int kMaxStepsPerFrame = 1002;

  // What one frame asks of its owner.
  struct Hooks {
    std::function<DfGame::Phase()> stepEngine;  // one DfGame::process
    std::function<bool()> isWaitInput;          // the user's input is still open
    std::function<bool()> isBannerPlaying;      // the banner queue plays
  };

  static std::string PhaseName(Phase phase);

  TableFrameLoop() { Clear(Phase::INIT); }

  // One frame: pops the top phase and handles it. An engine that runs away throws
  // "main loop cnt=1002,phase=NAME" with LOOP still on the stack.
  void Step(const Hooks& hooks);
  // The ANIME step.
  void UpdateAnime(const Hooks& hooks);

  void Push(Phase phase) { stack_.push_back(phase); }
  // Empties the stack and pushes `bottom`.
  void Clear(Phase bottom);
  Phase Top() const { return stack_.back(); }
  bool Has(Phase phase) const;
  const std::vector<Phase>& stack() const { return stack_; }

  // Chained animation steps, run one per frame once everything before them has ended.
  void Enqueue(std::function<void()> action) { chain_.push_back(std::move(action)); }
  // Runs once when everything animated has ended and the chain is empty.
  void OnAnimeFinish(std::function<void()> action) { onAnimeFinish_.push_back(std::move(action)); }
  // The table also waits while any of these answers true; never cleared.
  void AddWaitAnime(std::function<bool()> waiting) { waitAnime_.push_back(std::move(waiting)); }
  TweenList& animeTweens() { return animeTweens_; }
  bool chainEmpty() const { return chain_.empty(); }

  // Waits while `waiting` answers true (the last predicate added decides).
  void PushWaitOtherPlayer(std::function<bool()> waiting);
  // Holds the table for `delay` seconds of game time.
  void PushWaitDelayPass(double delay);
  // Drops every WAIT_OTHER_PLAYER entry; any other target is a programming error and throws
  // "target=NAME" after the stack has been rebuilt all the same.
  void RemovePhase(Phase target);
  // The visit is over: nothing runs any more.
  void Finish() { Push(Phase::FINISH); }

 private:
  void StepLoop(const Hooks& hooks);
  bool AnimeRunning(const Hooks& hooks);

  std::vector<Phase> stack_;
  TweenList animeTweens_;
  std::deque<std::function<void()>> chain_;
  std::vector<std::function<void()>> onAnimeFinish_;
  std::vector<std::function<bool()>> waitAnime_;
  std::function<bool()> waitOther_;
  double delayPassTime_ = 0;
};

}  // namespace daifugo
