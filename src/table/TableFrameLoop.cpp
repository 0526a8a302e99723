/*
 * Runs the table as a stack of waits: each step pops the top phase and pushes it back only while
 * its wait lasts, so an ended wait uncovers the phase below for the next frame. Engine steps and
 * chained actions push new phases while they run, which is what stops the engine loop.
 */
#include "table/TableFrameLoop.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Time.h"

namespace daifugo {

std::string TableFrameLoop::PhaseName(Phase phase) {
  switch (phase) {
    case Phase::INIT:
      return "INIT";
    case Phase::LOOP:
      return "LOOP";
    case Phase::INPUT_ACTION:
      return "INPUT_ACTION";
    case Phase::ANIME:
      return "ANIME";
    case Phase::WAIT_OTHER_PLAYER:
      return "WAIT_OTHER_PLAYER";
    case Phase::WAIT_DELAY_PASS:
      return "WAIT_DELAY_PASS";
    case Phase::FINISH:
      return "FINISH";
  }
  return std::to_string(static_cast<int32_t>(phase));
}

void TableFrameLoop::Clear(Phase bottom) {
  stack_.clear();
  stack_.push_back(bottom);
}

bool TableFrameLoop::Has(Phase phase) const {
  return std::find(stack_.begin(), stack_.end(), phase) != stack_.end();
}

void TableFrameLoop::Step(const Hooks& hooks) {
  const Phase p = stack_.back();
  // The bottom entry is pushed again below, so popping it never leaves the stack empty.
  stack_.pop_back();
  switch (p) {
    case Phase::INIT:
    case Phase::FINISH:
      Push(p);
      break;
    case Phase::LOOP:
      // LOOP goes back first, so phases pushed by the engine land above it and it resumes after
      // them.
      Push(p);
      StepLoop(hooks);
      break;
    case Phase::INPUT_ACTION:
      if (hooks.isWaitInput && hooks.isWaitInput()) Push(p);
      break;
    case Phase::ANIME:
      UpdateAnime(hooks);
      break;
    case Phase::WAIT_OTHER_PLAYER:
      if (waitOther_ && waitOther_()) {
        Push(p);
      } else {
        waitOther_ = nullptr;
      }
      break;
    case Phase::WAIT_DELAY_PASS:
      if (engine::Time::time() < delayPassTime_) Push(p);
      break;
  }
}

void TableFrameLoop::StepLoop(const Hooks& hooks) {
  int count = 0;
  while (!stack_.empty() && stack_.back() == Phase::LOOP) {
    const DfGame::Phase phase = hooks.stepEngine();
    // Up to 1001 steps may pass in a frame; the 1002nd throws even if it pushed a phase.
    if (++count >= kMaxStepsPerFrame) {
      throw std::runtime_error("main loop cnt=" + std::to_string(count) +
                               ",phase=" + DfGame::PhaseName(phase));
    }
  }
}

bool TableFrameLoop::AnimeRunning(const Hooks& hooks) {
  // Finished and destroyed tweens are dropped here, so the list holds only what still runs.
  std::erase_if(animeTweens_, [](const engine::Ref<MyTween>& t) {
    const MyTween* tween = t.get();
    return tween == nullptr || !tween->isRunning();
  });
  if (!animeTweens_.empty()) return true;
  if (hooks.isBannerPlaying && hooks.isBannerPlaying()) return true;
  return std::any_of(waitAnime_.begin(), waitAnime_.end(),
                     [](const std::function<bool()>& waiting) { return waiting(); });
}

void TableFrameLoop::UpdateAnime(const Hooks& hooks) {
  if (AnimeRunning(hooks)) {
    Push(Phase::ANIME);
    return;
  }
  if (!chain_.empty()) {
    // Taken off the chain before it runs, so the action may enqueue further steps.
    std::function<void()> action = std::move(chain_.front());
    chain_.pop_front();
    action();
    // Above whatever the action pushed: its own animations play before its phase.
    Push(Phase::ANIME);
    return;
  }
  // Moved out first, so a callback registered by one of these actions waits for the next time.
  std::vector<std::function<void()>> finish = std::move(onAnimeFinish_);
  onAnimeFinish_.clear();
  // ANIME entries left on top are then dropped together, but not the stack's last entry or those
  // beneath a phase an action pushed.
  for (const auto& action : finish) action();
  while (!stack_.empty() && stack_.back() == Phase::ANIME && stack_.size() > 1) stack_.pop_back();
}

void TableFrameLoop::PushWaitOtherPlayer(std::function<bool()> waiting) {
  waitOther_ = std::move(waiting);
  if (stack_.back() != Phase::WAIT_OTHER_PLAYER) Push(Phase::WAIT_OTHER_PLAYER);
}

void TableFrameLoop::PushWaitDelayPass(double delay) {
  // There is one end time for all such entries, so a later call replaces it. A delay of 1.5 at
  // time 10 holds until 11.5.
  delayPassTime_ = engine::Time::time() + delay;
  Push(Phase::WAIT_DELAY_PASS);
}

void TableFrameLoop::RemovePhase(Phase target) {
  std::erase(stack_, target);
  // If only dropped entries were on the stack, INIT becomes the new bottom.
  if (stack_.empty()) stack_.push_back(Phase::INIT);
  waitOther_ = nullptr;
  if (target != Phase::WAIT_OTHER_PLAYER) {
    throw std::invalid_argument("target=" + PhaseName(target));
  }
}

}  // namespace daifugo
