// The command-line option that starts a practice match directly:
//   --practice, with the match options --rule R, --players P, --seed S, --rounds N, --robot
//   and --replays FILE (MatchCommandLine).
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace engine::ui {
class UiSystem;
}  // namespace engine::ui

namespace daifugo::app {

class PracticeCommandLine {
 public:
  PracticeCommandLine() = delete;

  static void AddOptions(CLI::App& app);
  // Once the command line is read: the practice lobby starts a match of that rule and the
  // table plays it with the seed and rounds given; why the match options cannot be used, or "".
  static std::string Configure();
  // --practice was given: the app opens the practice lobby first.
  static bool requested();
  // A headless practice match draws no frame until a picture of it is saved, so a whole
  // match takes moments.
  static void PrepareHeadless(engine::ui::UiSystem& ui);
};

}  // namespace daifugo::app
