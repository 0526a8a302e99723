// The one way every program of the project reads its command line (CLI11): "--opt value" and
// "--opt=value" alike, a generated --help, and exit code 2 with the option's name and what it
// accepts for a bad command line. The options of a match that several programs take are added
// by MatchOptions, so they mean the same everywhere.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace cli {

class CommandLine {
 public:
  CommandLine() = delete;

  static constexpr int kUsageError = 2;

  // The defaults every program's options share: a repeated option takes its last value.
  static void Prepare(CLI::App& app);
  // Reads argv into the options of app. The exit code when the program ends here: 0 after
  // printing --help, kUsageError after naming what is wrong; none when it goes on.
  static std::optional<int> Parse(CLI::App& app, int argc, const char* const* argv);
  // A refusal of the command line that only the whole of it shows, as Parse reports one.
  static int Refuse(const CLI::App& app, const std::string& message);
};

}  // namespace cli
