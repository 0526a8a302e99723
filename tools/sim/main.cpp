// daifugo-sim: plays games of computer players without a screen and prints the rank
// distribution per seat and strength, then the speed.
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SimOptions.h"
#include "rules/Base64.h"
#include "rules/DfAISelfPlay.h"
#include "rules/DfGame.h"

namespace {

using daifugo::DfAI;
using daifugo::DfAISelfPlay;
using daifugo::DfGame;
using daifugo::sim::SimOptions;

constexpr int kOk = 0;
constexpr int kPlayFault = 1;
constexpr int kUsageError = 2;
// Limits only the failure texts printed; the full failureCount is still reported.
constexpr size_t kFailuresShown = 3;

std::string Fixed2(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// One row: the counts per rank in use and the mean finishing place (1 = best).
std::string RankRow(const std::array<int64_t, DfAISelfPlay::kMaxSeats>& counts,
                    const std::vector<DfGame::Rank>& ranks) {
  // Ranks must come best first, because the position in the list serves as the finishing place.
  // Counts 5, 3 and 2 give (5 + 6 + 6) / 10, printed as "mean 1.70". With no results the mean is a
  // dash, which avoids dividing by zero.
  std::string row;
  int64_t total = 0;
  int64_t places = 0;
  for (size_t place = 0; place < ranks.size(); ++place) {
    const int64_t count = counts[static_cast<size_t>(ranks[place])];
    row += ' ';
    row += std::to_string(count);
    total += count;
    places += count * static_cast<int64_t>(place + 1);
  }
  row += " mean ";
  row += total > 0 ? Fixed2(static_cast<double>(places) / static_cast<double>(total)) : "-";
  return row;
}

// Prints one row per seat, then one per distinct strength with its seats added together, then the
// fault counts and texts. It reads totals only, so it belongs after the last game.
void PrintReport(const SimOptions& options, const DfAISelfPlay& play) {
  const int players = options.rule.playerNum;
  const std::vector<DfGame::Rank> ranks = daifugo::RanksInUse(players);
  std::string header;
  for (DfGame::Rank rank : ranks) {
    header += ' ';
    header += daifugo::RankName(rank);
  }
  std::cout << "games " << options.games << ", rounds " << play.rounds << ", players " << players
            << ", seed " << options.seed << "\n";
  std::cout << "rule " << options.ruleString << "\n";
  std::cout << "seat strength" << header << "\n";
  // Collects each strength once, in order of first seat, which fixes the order of the summary
  // rows.
  std::vector<DfAI::Type> strengths;
  for (int seat = 0; seat < players; ++seat) {
    const DfAI::Type type = play.types[static_cast<size_t>(seat)];
    std::cout << seat << " " << DfAI::TypeName(type)
              << RankRow(play.rankCounts[static_cast<size_t>(seat)], ranks) << "\n";
    bool seen = false;
    for (DfAI::Type known : strengths) seen = seen || known == type;
    if (!seen) strengths.push_back(type);
  }
  for (DfAI::Type type : strengths) {
    // Adds up every rank slot, including those not in use at this table; RankRow picks out the
    // ones to show.
    std::array<int64_t, DfAISelfPlay::kMaxSeats> sum{};
    int seats = 0;
    for (int seat = 0; seat < players; ++seat) {
      if (play.types[static_cast<size_t>(seat)] != type) continue;
      ++seats;
      for (size_t r = 0; r < sum.size(); ++r)
        sum[r] += play.rankCounts[static_cast<size_t>(seat)][r];
    }
    std::cout << "strength " << DfAI::TypeName(type) << " seats " << seats << RankRow(sum, ranks)
              << "\n";
  }
  std::cout << "decisions " << play.decisions << ", failures reported " << play.failureCount
            << ", illegal melds " << play.illegalCount << "\n";
  for (size_t i = 0; i < play.failures.size() && i < kFailuresShown; ++i) {
    std::cout << "failure: " << play.failures[i];
    // A failure text may already end in a newline, so one is added only where it is missing.
    if (play.failures[i].empty() || play.failures[i].back() != '\n') std::cout << "\n";
  }
  for (const std::string& text : play.illegal) std::cout << "illegal: " << text << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  SimOptions options;
  if (const std::optional<int> exit = daifugo::sim::ParseSimOptions(argc, argv, options)) {
    return *exit;
  }

  DfAISelfPlay play(options.seed);
  // Fills every seat slot, even beyond the players in the game. A shorter list repeats:
  // weak,strong makes seats 0, 2 and 4 weak and seats 1 and 3 strong.
  for (size_t seat = 0; seat < play.types.size(); ++seat) {
    play.types[seat] = options.strengths.empty()
                           ? DfAI::TypeOfRule(options.rule.ai)
                           : options.strengths[seat % options.strengths.size()];
  }
  if (options.log) play.log = [](const std::string& line) { std::cout << line << "\n"; };
  // Shared between the round hook, which writes it, and the game loop, which reads it after each
  // game. It must outlive play's use of the hook, since it is captured by reference.
  std::string replayFault;
  if (options.checkReplay) {
    play.afterRound = [&](const DfGame& game) {
      // Keeps the first difference and skips the costlier check for the remaining rounds of that
      // game.
      if (!replayFault.empty()) return;
      const std::string difference = DfAISelfPlay::CheckReplay(game);
      if (!difference.empty()) {
        replayFault = "round " + std::to_string(game.roundCount) + ": " + difference;
      }
    };
  }

  std::ofstream replays;
  if (!options.replaysPath.empty()) {
    // Opened before any game is played, so a bad path ends the run at once. Append mode keeps the
    // lines of earlier runs.
    replays.open(options.replaysPath, std::ios::app);
    if (!replays) {
      std::cerr << "daifugo-sim: cannot open " << options.replaysPath << "\n";
      return kUsageError;
    }
  }
  // Both checks want the round just ended, so one hook serves them.
  std::function<void(const DfGame&)> checkRound = std::move(play.afterRound);
  play.afterRound = [&](const DfGame& game) {
    if (checkRound) checkRound(game);
    if (replays.is_open()) replays << daifugo::Base64::Encode(game.CreateResumeData()) << "\n";
  };

  // The measured time covers play together with logging, replay checks and replay writing, but not
  // the report, so those options lower the printed speed.
  const auto start = std::chrono::steady_clock::now();
  for (int64_t game = 1; game <= options.games; ++game) {
    if (options.log) std::cout << "game " << game << "\n";
    try {
      // One play object serves all the games, and the report at the end reads its totals.
      play.PlayGame(options.rule, options.rounds);
    } catch (const std::exception& e) {
      // An exception ends the run here, without the report or the speed line.
      std::cout << "error: game " << game << ": " << e.what() << "\n";
      return kPlayFault;
    }
    // The hook can only record a difference, so the current game is finished before the run stops.
    // The message goes to both streams, so it shows even when standard output is redirected.
    if (!replayFault.empty()) {
      const std::string text =
          "replay difference: game " + std::to_string(game) + ", " + replayFault;
      std::cout << text << "\n";
      std::cerr << "daifugo-sim: " << text << "\n";
      return kPlayFault;
    }
  }
  // Buffered lines may fail only when they reach the disk, so the flush brings out a write error
  // while it can still change the exit status.
  if (replays.is_open() && !replays.flush()) {
    std::cerr << "daifugo-sim: cannot write " << options.replaysPath << "\n";
    return kPlayFault;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  PrintReport(options, play);
  // Guards against a run too short for the clock to measure, which prints 0.
  const double speed = seconds > 0 ? static_cast<double>(play.rounds) / seconds : 0.0;
  std::cout << static_cast<int64_t>(speed) << " rounds/s\n";
  // Illegal melds don't stop the run; they appear in the full report and turn the exit status to 1
  // only here.
  return play.illegalCount > 0 ? kPlayFault : kOk;
}
