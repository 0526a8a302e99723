// A robot that plays the app headless from the boot the way a person does, with taps and
// drags on the screen and typed text, through one of a few built-in scenarios:
//   first-start  the boot and the first-boot profile form to the working title (every
//                scenario closes the start-up's notices on its way to the title);
//   practice     the start lever, the carousel's practice page, the practice lobby, rounds
//                played by the table robot, the exit after the last one, the game result and
//                back to the title;
//   online       the same through the nationwide page and the lobby's random join;
//   friends      the friends scene and back to the title;
//   tutorial     the lever's tutorial offer, the scripted lesson and back to the title.
// What it sees goes to a RobotLog; at each named step it can save a picture.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/RobotLog.h"

namespace engine {
class HeadlessRunner;
class Object;
class TestDriver;
}  // namespace engine

namespace engine::ui {
class UiFrontEnd;
class UiTestDriver;
}  // namespace engine::ui

namespace daifugo::app {

class RobotScenario {
 public:
  enum class Kind { FirstStart, Practice, Online, Friends, Tutorial };
  static constexpr std::string_view kNames = "first-start, practice, online, friends or tutorial";

  struct Options {
    Kind kind = Kind::FirstStart;
    std::string logPath;
    std::string shotsDir;  // empty: no pictures
    std::string replaysPath;
    int rounds = 0;  // 0: the scenario's own number
    int humans = 0;
  };

  static std::optional<Kind> Parse(std::string_view name);
  static std::string_view NameOf(Kind kind);

  RobotScenario(engine::HeadlessRunner& runner, engine::ui::UiFrontEnd& screen, Options options,
                std::function<bool()> stopped);
  ~RobotScenario();

  // Plays the scenario; 0 when it reached its end, 1 when a step did not come (the reason is
  // logged and returned by failure()).
  int Run();
  const std::string& failure() const { return failure_; }
  const RobotLog& log() const { return log_; }

 private:
  struct Stuck {
    std::string reason;
  };

  // The table robot plays the user's seat, and each round's end is logged.
  void ConfigureTable();
  void Frames(int n);
  void WaitFor(const std::string& what, const std::function<bool()>& done, double seconds = 60);
  void WaitForScene(std::string_view scene, double seconds = 60);
  void Step(const std::string& name);
  void Tap(engine::Object* object, const std::string& what);
  void TapPath(std::string_view path);

  void CloseNotice();
  void ReachTitle(const std::string& step = "title");
  void EnterName();
  void PullLever(bool takeTutorial);
  void TurnCarouselTo(int page);
  void PlayTable(int rounds);
  void LeaveRoundResult(engine::Object& window, bool last);
  void LeaveRoom();
  void LeaveGameResult();
  int OnlineRounds() const;

  void FirstStart();
  void Practice();
  void Online();
  void Friends();
  void Tutorial();

  engine::HeadlessRunner& runner_;
  engine::ui::UiFrontEnd& screen_;
  Options options_;
  std::function<bool()> stopped_;
  RobotLog log_;
  std::unique_ptr<engine::TestDriver> driver_;
  engine::ui::UiTestDriver* ui_ = nullptr;
  int roundsEnded_ = 0;
  std::string failure_;
};

}  // namespace daifugo::app
