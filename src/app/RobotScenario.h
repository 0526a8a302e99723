// A robot that plays the app headless from the boot the way a person does, with taps and
// drags on the screen and typed text, through one of a few built-in scenarios:
//   first-start  the boot and the first-boot profile form to the working title (every
//                scenario closes the start-up's notices on its way to the title);
//   practice     the start lever, the carousel's practice page, the practice lobby, rounds
//                played by the table robot, the exit after the last one, the game result and
//                back to the title;
//   online       the same through the nationwide page and the lobby's random join;
//   friends      the friends scene and back to the title; with a role, friends who meet in a
//                friends room by invitation:
//                  host    accepts friend requests until it has the friends it waits for,
//                          turns push on, opens a friends room, invites all from the room's
//                          first game and plays the rounds;
//                  guest   requests the friend ids it is given (when any), turns push on, then
//                          waits for an invitation (at the boot's end or by a push message),
//                          answers Yes, joins the room from the lobby and plays the rounds;
//                  friend  requests the friend ids, turns push on and ends at the title;
//   password     the lever, the carousel's friends page, the password room's choice, the word
//                typed in the password lobby and searched: a room of it found is joined, else
//                one is created after the rule confirmation (its offer to invite friends
//                cancelled); the rounds played as online. The journal's "password-room" event
//                says whether the room was found (never the word); with the role sharer
//                the word is shared instead by the lobby's share sheet (「合言葉で誘う」),
//                and once the lobby is back the word is searched and the "shared" event
//                written: the run ends there;
//   tutorial     the lever's tutorial offer, the scripted lesson and back to the title;
//   result       the game result opened by --scene: every window read, the first stranger
//                blocked (nationwide) or asked for friendship (other games), the newest
//                round's pop-up, then the title or a ranking's detail to the ranking screen;
//   ranking      the ranking screen opened by --scene: get-more, all time, the friends tab,
//                back to the title;
//   history      the match history's placeholder opened by --scene, its button to the title.
// What it sees goes to a RobotLog; at each named step it can save a picture.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

namespace daifugo {
class Dialog;
}  // namespace daifugo

namespace daifugo::app {

class RobotScenario {
 public:
  enum class Kind {
    FirstStart,
    Practice,
    Online,
    Friends,
    Password,
    Tutorial,
    Result,
    Ranking,
    History
  };
  static constexpr std::string_view kNames =
      "first-start, practice, online, friends, password, tutorial, result, ranking or history";

  struct Options {
    Kind kind = Kind::FirstStart;
    std::string logPath;
    std::string shotsDir;  // empty: no pictures
    std::string replaysPath;
    int rounds = 0;  // 0: the scenario's own number
    int humans = 0;
    // After the last round the robot goes on to the next waiting room and leaves by its
    // result button instead of the round result's exit.
    bool leaveByWaitingRoom = false;
    std::string role;                    // "host", "guest", "friend", "sharer" or empty
    std::vector<std::string> friendIds;  // friend ids to request
    int friends = 0;                     // the host waits until it has this many
    std::string password;                // password: the word typed in the lobby
    // result: the nationwide window's row whose detail leads to the ranking screen; -1: none.
    int rankingRow = -1;
  };
  // The longest word the password lobby's input takes, in characters.
  static constexpr std::size_t kPasswordLimit = 16;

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

  // The scene's message box while it is open.
  static Dialog* SceneDialog();
  // The table robot plays the user's seat, and each round's end is logged.
  void ConfigureTable();
  void Frames(int n);
  void WaitFor(const std::string& what, const std::function<bool()>& done, double seconds = 60);
  void WaitForScene(std::string_view scene, double seconds = 60);
  void Step(const std::string& name);
  void Tap(engine::Object* object, const std::string& what);
  void TapPath(std::string_view path);
  // Taps once nothing covers the object (an overlay, a fade, a window above it).
  void TapWhenReachable(engine::Object* object, const std::string& what);
  void TapPathWhenReachable(std::string_view path);
  // Online the clock of the run is held near real time.
  bool online() const;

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

  // ---- the password room (RobotScenarioPassword.cpp) ----
  void Password();
  void ChoosePasswordRoom();
  void TypePassword();
  // Searches the typed word; true when a room of it was found.
  bool SearchPassword();
  // The creator's first game offers to invite friends: cancelled.
  void DeclineInvitation();
  // The typed word through the share sheet, the lobby's connection made again meanwhile.
  void SharePassword();

  // ---- friends who meet by invitation (RobotScenarioFriends.cpp) ----
  void FriendsByInvitation();
  void LogAccount();
  // Friends scene visits until the user has `wanted` friends, requesting the given ids at the
  // first visit; each visit answers the scene's notices and the push question with Yes.
  void Befriend(const std::vector<std::string>& ids, int wanted);
  void EnterFriends();
  void AnswerFriendNotices();
  void RequestFriend(const std::string& friendId);
  void LeaveFriends();
  void HostFriendsRoom();
  void InviteFromTheTable();
  void JoinByInvitation();
  void ChatOnceTheRoundStarts();
  void SendChat();
  void LogChatLines();

  // ---- the records scenes (RobotScenarioRecords.cpp) ----
  void Result();
  void Ranking();
  void History();
  void TapUntil(const std::string& path, const std::string& what,
                const std::function<bool()>& done);
  // Until the result's server work is over (its overlay closed).
  void WaitForResultWork();
  void LogRankingRows();
  void LogPlayerRows();
  void ActOnStranger();
  void BlockStranger();
  void AskStrangerForFriendship();
  void OpenNewestRound();
  void FollowRankingRow(int row);
  void WaitForRanking();
  engine::Object* GetMoreButton();
  void LogRankingWindow(const std::string& step);

  engine::HeadlessRunner& runner_;
  engine::ui::UiFrontEnd& screen_;
  Options options_;
  std::function<bool()> stopped_;
  RobotLog log_;
  std::unique_ptr<engine::TestDriver> driver_;
  engine::ui::UiTestDriver* ui_ = nullptr;
  int roundsEnded_ = 0;
  // A friends role's line in its round: a palette phrase by its place, or a typed text.
  struct ChatLine {
    int phrase = -1;
    std::string typed;
  };
  std::optional<ChatLine> chat_;
  std::string failure_;
};

}  // namespace daifugo::app
