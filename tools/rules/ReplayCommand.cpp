/*
 * Decodes the log, lets the engine rebuild the round from it, plays on as far as no decision is
 * needed and prints where the round stands. Each stage has its own error message and ends with
 * status 1. Printing comes last, so a failed replay leaves nothing on standard output.
 */
#include "ReplayCommand.h"

#include <iostream>
#include <string>
#include <vector>

#include "SilentListener.h"
#include "rules/Base64.h"
#include "rules/DataError.h"
#include "rules/DfGame.h"
#include "rules/DfGameRank.h"
#include "rules/DfGameResumeError.h"

namespace {

// After the last recorded decision the engine may still take steps that need none (the last
// seat ranked, the round's end); a whole round takes a few hundred.
constexpr int kMaxStepsAfterLog = 10000;

// Stops at the round's end, at the first question or when no phase is left. The flag is cleared
// before each step because the listener only ever sets it.
void PlayOnWithoutDecisions(daifugo::DfGame& game, SilentListener& listener) {
  for (int step = 0; step < kMaxStepsAfterLog && !game.phaseStack.empty(); ++step) {
    listener.asked = false;
    if (game.process() == daifugo::DfGame::Phase::END_ROUND || listener.asked) return;
  }
}

void PrintRound(const daifugo::DfGame& game) {
  std::cout << "rule " << daifugo::Base64::Encode(game.resumeManager.ReadRuleForm()) << "\n";
  std::cout << "seed " << game.resumeManager.seed() << "\n";
  std::cout << "round " << game.roundCount << "\n";
  // Sorts the seats by using the id as the index: players held as 2, 0, 1 print as 0, 1, 2. An id
  // outside the range is left out, and a slot nobody filled stays null and is skipped below.
  std::vector<const daifugo::DfPlayer*> seats(game.players.size());
  for (const auto& player : game.players) {
    if (player->id >= 0 && static_cast<size_t>(player->id) < seats.size()) {
      seats[static_cast<size_t>(player->id)] = player.get();
    }
  }
  for (const daifugo::DfPlayer* seat : seats) {
    if (seat == nullptr) continue;
    std::cout << "seat " << seat->id << " rank " << daifugo::RankName(seat->rank) << " cards "
              << seat->hand.size() << "\n";
  }
}

}  // namespace

int RunReplay(std::string_view replayBase64) {
  std::vector<uint8_t> bytes;
  try {
    bytes = daifugo::Base64::Decode(replayBase64);
  } catch (const daifugo::DataError& e) {
    std::cerr << "daifugo-rules: cannot read replay log: " << e.what() << "\n";
    return 1;
  }
  daifugo::DfGame game;
  SilentListener listener;
  try {
    bool isResume = false;
    game.initOnResume(&listener, bytes, isResume);
  } catch (const daifugo::DfGameResumeError& e) {
    std::cerr << "daifugo-rules: cannot rebuild the round: " << e.causeMessage() << "\n"
              << e.what() << "\n";
    return 1;
  }
  try {
    PlayOnWithoutDecisions(game, listener);
  } catch (const std::exception& e) {
    std::cerr << "daifugo-rules: the rebuilt round fails: " << e.what() << "\n";
    return 1;
  }
  PrintRound(game);
  return 0;
}
