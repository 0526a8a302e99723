// The options of a match that the client and the tools share, spelled and checked alike
// everywhere: a seed printed by one program is taken by every other.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

namespace cli {

class MatchOptions {
 public:
  MatchOptions() = delete;

  static constexpr int kMostRounds = 1000;

  // --seed: the seed of the engine's random source, any 64-bit unsigned number.
  static CLI::Option* AddSeed(CLI::App& app, std::uint64_t& seed, const std::string& help);
  // --rule: a rule string the engine reads.
  static CLI::Option* AddRule(CLI::App& app, std::string& rule, const std::string& help);
  // --players: 2 to 5 seats.
  static CLI::Option* AddPlayers(CLI::App& app, int& players, const std::string& help);
  // --rounds: 1 to kMostRounds rounds.
  static CLI::Option* AddRounds(CLI::App& app, int& rounds, const std::string& help);
};

}  // namespace cli
