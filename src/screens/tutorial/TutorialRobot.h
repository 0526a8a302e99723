// A robot that plays the scripted lesson through the real "Tutorial" scene the way a user
// would: it taps the ready button, dismisses each large window, makes every scripted move with
// taps on the cards and the table buttons, makes one wrong input of each kind first, opens and
// closes the rule window and closes the round result. It records what the lesson showed (the
// controller's journal, the deals, the hands after the exchange, the ranks, which field marks
// were shown at each row) for a check against the script, and what it could not do.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Affine2.h"
#include "rules/DfCard.h"
#include "rules/DfGame.h"

namespace engine {
class Object;
}  // namespace engine

namespace engine::ui {
class UiTestDriver;
}  // namespace engine::ui

namespace daifugo {

class CardInput;
class TutorialController;

class TutorialRobot {
 public:
  // One wrong input of a kind, made once at its row before the right one.
  struct WrongInput {
    int round, row;
    const char* cards;  // empty: the pass button
    const char* correction;
  };
  static const std::vector<WrongInput>& WrongInputs();
  static constexpr const char* kWrongSwap = "H04,S03";
  static constexpr const char* kRightSwap = "D05,H04";
  static constexpr const char* kSwapCorrection = "[FFFF00][♥４,♦５][FFFFFF]を\r\n選んでください。";

  // Card names joined by commas; the cards of a list of names in card order.
  static std::string Names(const std::vector<const DfCard*>& cards);
  static std::string Sorted(std::string_view names);

  TutorialRobot(engine::ui::UiTestDriver& uiDriver, std::function<void(int)> runFrames,
                std::function<void(const std::string&)> takeSnapshot = nullptr);

  // Plays from the tutorial's start until another scene is active; false when maxFrames ran
  // first.
  bool Run(int maxFrames);

  static TutorialController* Controller();

  engine::ui::UiTestDriver& driver;
  std::function<void(int)> frames;
  std::function<void(const std::string&)> snapshot;
  std::set<std::string> snapshots;  // the pictures taken, by name
  std::set<std::string> done;       // wrong inputs made, windows handled
  std::vector<std::string> journal;
  // What the robot could not do or found unlike the script, one line each.
  std::vector<std::string> problems;
  int cooldown = 0;
  bool firstBigTapped = false;
  bool firstBigSurvived = false;
  std::string lastRowKey;
  bool entered = false;
  std::map<std::string, std::set<bool>> jbackShownByRow;  // by "round/row"
  std::map<std::string, std::set<bool>> kakumeiShownByRow;
  std::vector<std::string> dealChecks;
  std::string handsAfterSwap[4];
  DfGame::Rank round1Ranks[4] = {};
  DfGame::Rank round2Ranks[4] = {};
  bool resultWaited = false;
  bool bgKakumeiAtRow26 = false;

 private:
  void Frames(int n) { frames(n); }
  void Snapshot(const std::string& name);
  void Expect(bool ok, const std::string& what);
  bool Tap(const engine::Object* object);
  std::optional<engine::Vec2f> PointOnCard(TutorialController& c, CardInput* input);
  static CardInput* InputOf(TutorialController& c, const DfCard* card);
  void Select(TutorialController& c, std::string_view names);
  void Play(TutorialController& c, std::string_view cards);
  void Act(TutorialController& c);
  void Observe(TutorialController& c);
};

}  // namespace daifugo
