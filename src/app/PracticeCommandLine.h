// The command-line options that start a practice match directly:
//   --practice [--rule RULESTRING] [--players P] [--seed S] [--rounds N] [--robot]
//   [--replays FILE]
// They are taken out of the argument list before the rest is read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {
class UiSystem;
}  // namespace engine::ui

namespace daifugo::app {

class PracticeCommandLine {
 public:
  PracticeCommandLine() = delete;
  static constexpr std::string_view kUsage =
      "  --practice     start a practice match against computer players\n"
      "    --rule R       the rule string of the match\n"
      "    --players P    2 to 5 seats (default: the rule's)\n"
      "    --seed S       the seed of the round seeds\n"
      "    --rounds N     end after N rounds: the result follows (with --robot the app ends)\n"
      "    --robot        a robot taps the user's moves; the app ends with the match\n"
      "    --replays FILE append each finished round's replay log (Base64) as one line\n";

  // Takes the practice options out of args: the practice lobby starts a match of that rule and
  // the table plays it with the seed and rounds given; an error sets *error.
  static std::vector<std::string> Configure(std::vector<std::string> args, std::string* error);
  // --practice was given: the app opens the practice lobby first.
  static bool requested();
  // A headless practice match draws no frame until a picture of it is saved, so a whole
  // match takes moments.
  static void PrepareHeadless(engine::ui::UiSystem& ui);
};

}  // namespace daifugo::app
