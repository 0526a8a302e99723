/*
 * Drives the app through one chosen scenario and tells by its return code whether the end was
 * reached. Run configures the table first, then calls one scenario method, a sequence of waits,
 * taps and named steps. These rest on Frames, which advances the app, and on WaitFor, which throws
 * Stuck when something does not come in time; Run turns that into failure_ and the journal's last
 * entry. During play the table's round-end callback raises roundsEnded_, and PlayTable reads that
 * count to decide when to leave.
 */
#include "app/RobotScenario.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "app/RobotSight.h"
#include "app/StartUpNotices.h"
#include "engine/HeadlessRunner.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/TestDriver.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiFrontEnd.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "screens/TransitionScene.h"
#include "screens/title/GameModeWindow.h"
#include "screens/title/StartButtonTitle.h"
#include "screens/title/TitleController.h"
#include "screens/tutorial/TutorialController.h"
#include "screens/tutorial/TutorialRobot.h"
#include "table/GameControl.h"
#include "table/OnlineTable.h"
#include "table/PracticeSettings.h"

namespace daifugo::app {
namespace {

struct Named {
  RobotScenario::Kind kind;
  std::string_view name;
};
// Parse and NameOf both scan this one table, so a new Kind needs a row here: without it Parse
// cannot yield the kind and NameOf answers an empty name.
constexpr Named kScenarios[] = {
    {RobotScenario::Kind::FirstStart, "first-start"}, {RobotScenario::Kind::Practice, "practice"},
    {RobotScenario::Kind::Online, "online"},          {RobotScenario::Kind::Friends, "friends"},
    {RobotScenario::Kind::Password, "password"},      {RobotScenario::Kind::Tutorial, "tutorial"},
    {RobotScenario::Kind::Result, "result"},          {RobotScenario::Kind::Ranking, "ranking"},
    {RobotScenario::Kind::History, "history"}};

// The carousel's pages.
constexpr int kPageZenkoku = 0;
constexpr int kPagePractice = 2;
// Used when options_.rounds is 0 or less; a positive option replaces it, as it does kOnlineRounds.
constexpr int kPracticeRounds = 3;
// Seeds two sources: the practice table's settings in ConfigureTable and the general random source
// just before the practice game starts.
constexpr uint64_t kPracticeSeed = 1;
constexpr int kOnlineRounds = 2;
// A password room's robot waits for the two who share the word unless told otherwise.
constexpr int kPasswordHumans = 2;
// More human players than a room holds: the table robot never presses ready.
constexpr int kNeverReady = 6;
// The name the robot gives itself on the first-boot form.
constexpr const char* kRobotName = "Robot";
// The lesson plays in well under this many frames.
constexpr int kLessonFrames = 30 * 60 * 30;
// A frame of game time takes at least this much real time, so that servers answer between.
constexpr std::chrono::microseconds kFramePause{300};
// Online the other clients and the relay run in real time: a frame takes longer, so that the
// game time stays within some multiple of real time and the room's timers hold for everyone.
constexpr std::chrono::milliseconds kOnlineFramePause{4};

// Null while no object carries the tag or while the tagged object has no TitleController, so
// callers must check it outside the title scene.
TitleController* Title() {
  engine::Object* o = engine::Object::FindWithTag("GameController");
  return o ? o->GetComponent<TitleController>() : nullptr;
}

// The controller can exist before its start-up is done, and a transition may still cover the
// scene; both must be over before the title counts as ready.
bool TitleReady() {
  TitleController* title = Title();
  return title && title->initlized && !TransitionScene::IsActive();
}

}  // namespace

// The match is exact, letter case included; an unknown or empty name gives nullopt and leaves the
// error to the caller.
std::optional<RobotScenario::Kind> RobotScenario::Parse(std::string_view name) {
  for (const Named& n : kScenarios) {
    if (n.name == name) return n.kind;
  }
  return std::nullopt;
}

std::string_view RobotScenario::NameOf(Kind kind) {
  for (const Named& n : kScenarios) {
    if (n.kind == kind) return n.name;
  }
  return "";
}

// The initializers depend on the members' declaration order: log_ reads the path from options_, as
// the parameter has been moved from by then, and ui_ points into the driver that driver_ owns. The
// runner and the screen are held by reference and must outlive the scenario.
RobotScenario::RobotScenario(engine::HeadlessRunner& runner, engine::ui::UiFrontEnd& screen,
                             Options options, std::function<bool()> stopped)
    : runner_(runner),
      screen_(screen),
      options_(std::move(options)),
      stopped_(std::move(stopped)),
      log_(options_.logPath),
      driver_(std::make_unique<engine::TestDriver>(runner)),
      ui_(&driver_->extension<engine::ui::UiTestDriver>()) {}

// Defined here because the header only forward-declares TestDriver, and the unique_ptr needs the
// complete type to delete it.
RobotScenario::~RobotScenario() = default;

void RobotScenario::ConfigureTable() {
  table::PracticeSettings settings;
  settings.robot = true;
  settings.replaysPath = options_.replaysPath;
  // The callback keeps `this`, so the scenario must stay alive as long as the table can end a
  // round. The count is raised before it is logged, so the first round is logged as 1.
  settings.onRoundEnd = [this](const std::string& replay) {
    log_.Round(++roundsEnded_, replay);
    // After its last round the robot is ready for no more: it leaves for the result.
    if (online() && roundsEnded_ >= OnlineRounds()) {
      OnlineTable::Settings never;
      never.humans = kNeverReady;
      OnlineTable::Configure(never);
    }
  };
  // Practice deals repeat from a fixed seed, so a run's pictures and journal repeat too.
  if (!online()) settings.seed = kPracticeSeed;
  if (online()) {
    OnlineTable::Settings online;
    online.humans = options_.humans;
    // Only the password scenario replaces a 0 here; the other online scenarios hand
    // options_.humans on as given.
    if (options_.kind == Kind::Password && online.humans == 0) online.humans = kPasswordHumans;
    OnlineTable::Configure(online);
  }
  GameControl::Configure(std::move(settings));
}

// Only Stuck is caught; any other exception leaves Run without an "end" entry in the journal.
int RobotScenario::Run() {
  ConfigureTable();
  log_.Watch(runner_.app());
  // A log that cannot be written is reported but does not stop the run, nor does it change the
  // return code.
  if (!log_.ok()) std::cerr << "daifugo: cannot write the robot log " << options_.logPath << "\n";
  try {
    switch (options_.kind) {
      case Kind::FirstStart:
        FirstStart();
        break;
      case Kind::Practice:
        Practice();
        break;
      case Kind::Online:
        Online();
        break;
      case Kind::Friends:
        // Without a role the friends scenario is a short visit to the scene; with one, online() is
        // true as well and a room is played or friends are made.
        if (options_.role.empty()) {
          Friends();
        } else {
          FriendsByInvitation();
        }
        break;
      case Kind::Password:
        Password();
        break;
      case Kind::Tutorial:
        Tutorial();
        break;
      case Kind::Result:
        Result();
        break;
      case Kind::Ranking:
        Ranking();
        break;
      case Kind::History:
        History();
        break;
    }
  } catch (const Stuck& stuck) {
    failure_ = stuck.reason;
  }
  if (failure_.empty()) {
    log_.Write("end", {{"result", "ok"}});
    return 0;
  }
  log_.Write("end", {{"result", "failed"}, {"reason", failure_}, {"scene", ActiveScene()}});
  std::cerr << "daifugo: robot scenario " << NameOf(options_.kind) << ": " << failure_ << " (in "
            << ActiveScene() << ")\n";
  return 1;
}

// ---- the robot's means ----

// The scene's message box while it is open.
Dialog* RobotScenario::SceneDialog() {
  // Exists is asked before Get, so a scene whose cache holds no Dialog answers null here. A Dialog
  // that is cached but closed also counts as none.
  engine::Object* controller = engine::Object::FindWithTag("GameController");
  TemplateCache* cache = controller ? controller->GetComponent<TemplateCache>() : nullptr;
  if (!cache || !cache->Exists<Dialog>()) return nullptr;
  Dialog* dialog = cache->Get<Dialog>();
  return dialog && dialog->isOpen() ? dialog : nullptr;
}

// Frames run one by one so that a stop request is noticed before each of them; it ends the
// scenario as a failure with the reason "stopped". The pause comes on top of the frame's own work:
// 20 frames sleep at least 6 ms offline and 80 ms online.
void RobotScenario::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    if (stopped_ && stopped_()) throw Stuck{"stopped"};
    runner_.RunFrames(1);
    if (online()) {
      std::this_thread::sleep_for(kOnlineFramePause);
    } else {
      std::this_thread::sleep_for(kFramePause);
    }
  }
}

// The limit is real time, not game time: online, 60 seconds hold at most 15000 frames of 4 ms. The
// condition is tested before the clock, so one that already holds passes without running a frame,
// even at the limit. The error scene ends the wait early, unless `what` itself contains "error".
void RobotScenario::WaitFor(const std::string& what, const std::function<bool()>& done,
                            double seconds) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= limit) throw Stuck{"no " + what};
    if (ActiveScene() == "Error" && what.find("error") == std::string::npos) {
      throw Stuck{"the error scene instead of " + what};
    }
    Frames(1);
  }
}

// Each of the two waits gets the full limit, so a call with 120 seconds may take up to 240 before
// it fails.
void RobotScenario::WaitForScene(std::string_view scene, double seconds) {
  WaitFor(
      "scene " + std::string(scene), [scene] { return ActiveScene() == scene; }, seconds);
  // The scene's cover fades before its buttons work.
  WaitFor(
      "the end of the change to " + std::string(scene), [] { return !TransitionScene::IsActive(); },
      seconds);
}

// The journal entry is written even when no pictures are wanted. A picture that cannot be saved is
// logged and the run goes on. The name is also the file name, so a step reached twice, such as
// "title-back" on repeated visits, writes to the same path.
void RobotScenario::Step(const std::string& name) {
  log_.Write("step", {{"name", name}});
  if (options_.shotsDir.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(options_.shotsDir, ec);
  screen_.ui().Render();
  std::string error;
  const std::string file = (std::filesystem::path(options_.shotsDir) / (name + ".png")).string();
  if (!screen_.SaveSnapshot(file, &error))
    log_.Write("shot-failed", {{"file", file}, {"error", error}});
}

// Does not wait for the object: one that is not shown at this moment fails the scenario at once.
// The 20 frames afterwards give the app time to act on the tap before the caller looks at the
// result.
void RobotScenario::Tap(engine::Object* object, const std::string& what) {
  if (!Shown(object)) throw Stuck{"no " + what + " to tap"};
  const std::optional<engine::Vec2f> point = engine::ui::UiTestDriver::ScreenPointOf(*object);
  if (!point) throw Stuck{what + " is not on the screen"};
  ui_->Tap(*point);
  Frames(20);
}

void RobotScenario::TapPath(std::string_view path) {
  WaitFor(std::string(path), [path] { return ShownAt(path); });
  Tap(engine::Object::Find(path), std::string(path));
}

// Frames run during the wait and the object may be destroyed in them, so it is held by a Ref that
// is tested on each pass instead of by the bare pointer.
void RobotScenario::TapWhenReachable(engine::Object* object, const std::string& what) {
  engine::Ref<engine::Object> target(object);
  WaitFor(what + " within reach", [&target] { return target && Reachable(target.get()); });
  Tap(target.get(), what);
}

// The first wait makes sure there is an object to find; the second then waits until it can be
// reached.
void RobotScenario::TapPathWhenReachable(std::string_view path) {
  WaitFor(std::string(path), [path] { return ShownAt(path); });
  TapWhenReachable(engine::Object::Find(path), std::string(path));
}

// Decides the length of the frame pause, whether the table gets online settings or the fixed
// practice seed, and whether the round-end callback stops the robot from being ready again.
bool RobotScenario::online() const {
  return options_.kind == Kind::Online || options_.kind == Kind::Password ||
         (options_.kind == Kind::Friends && !options_.role.empty());
}

// ---- the title ----

// Closes a start-up notice, or the scene's message box with its OK, once a tap reaches it.
void RobotScenario::CloseNotice() {
  // Taps at most one button per call and returns without waiting when none is reachable. Callers
  // therefore repeat it inside a wait's condition, which clears several notices one after another.
  for (const StartUpNotice& notice : kStartUpNotices) {
    engine::Object* window = engine::Object::Find(notice.window);
    engine::Object* close = window ? window->FindChild(std::string(notice.close)) : nullptr;
    if (Reachable(close)) {
      Tap(close, std::string(notice.window) + "'s button");
      return;
    }
  }
  Dialog* dialog = OpenDialog();
  if (dialog && Reachable(dialog->buttonOk.get())) Tap(dialog->buttonOk.get(), "the message's OK");
}

// From the boot to the title's working buttons, through the first-boot form and the
// notices when they open.
void RobotScenario::ReachTitle(const std::string& step) {
  // Closing notices is part of the condition because one may open at any point of the boot. A tap
  // made there runs its own frames inside the test.
  WaitFor(
      "scene Title",
      [this] {
        CloseNotice();
        return ActiveScene() == TitleController::kSceneName;
      },
      120);
  const auto nameForm = [] {
    engine::Object* form = engine::Object::Find("InputUserInfo");
    return Shown(form) && Shown(form->FindChild("ButtonOk"));
  };
  WaitFor("the title's start-up", [this, &nameForm] {
    // While the name form is open nothing is closed here; the form ends this wait and is left to
    // EnterName.
    if (!nameForm()) CloseNotice();
    return TitleReady() || nameForm();
  });
  if (nameForm()) EnterName();
  // Needed even when the title was ready before: answering the form may bring up further notices,
  // and each pass tries to close one before it tests the title.
  WaitFor("the title's buttons", [this] {
    CloseNotice();
    return TitleReady();
  });
  Frames(10);
  Step(step);
}

void RobotScenario::EnterName() {
  Frames(15);
  Step("title-first-boot");
  engine::Object* form = engine::Object::Find("InputUserInfo");
  engine::Object* field = form->FindChild("NameInput");
  Tap(field, "the name input");
  // The field opens with the device's default name: cleared first, as a person would.
  auto* input = field->GetComponent<engine::ui::InputField>();
  if (!input) throw Stuck{"no name field"};
  // Presses Backspace at most characterLimit + 1 times, and stops as soon as the field is empty:
  // with a limit of 10, at most 11 presses. The bound keeps a field that does not react from
  // looping forever.
  for (int i = 0; i <= input->characterLimit && !input->value().empty(); ++i) {
    driver_->PressKey("Backspace");
  }
  // Text left over would become part of the typed name, so the scenario fails instead of going on.
  if (!input->value().empty()) throw Stuck{"the name field keeps its text"};
  driver_->TypeText(kRobotName);
  Frames(2);
  // OK uploads what the field holds.
  Tap(form->FindChild("ButtonOk"), "the profile's OK");
}

// Drags the start lever to its end; the one-time tutorial offer is answered.
void RobotScenario::PullLever(bool takeTutorial) {
  TitleController* title = Title();
  StartButtonTitle* lever = title ? title->startButton.get() : nullptr;
  if (!lever) throw Stuck{"no start lever"};
  engine::Object* root = engine::Object::FindWithTag("UIRoot");
  auto* camera = root ? root->GetComponent<engine::ui::UiCamera>() : nullptr;
  const std::optional<engine::Vec2f> from =
      engine::ui::UiTestDriver::ScreenPointOf(lever->object());
  if (!camera || !from) throw Stuck{"the start lever is not on the screen"};
  // The target lies 40 units beyond limitX in the lever's own space: with a limit of 200 the drag
  // ends at 240. It is turned into world and then into screen coordinates, so the drag follows the
  // lever's placement and the display's size.
  const engine::Vec3 end = lever->object().TransformPoint({lever->limitX + 40, 0, 0});
  const engine::Vec2f to = camera->WorldToScreenPoint({end.x, end.y});
  // The input queue carries pixels from the top-left.
  const float height = static_cast<float>(screen_.ui().display().height());
  // Both ends are flipped vertically: on a display 720 high, a point 100 above the bottom is sent
  // as 620 from the top.
  driver_->Drag({from->x, height - from->y}, {to.x, height - to.y}, 8);
  // The offer does not come every time, so either outcome ends the wait. If a tutorial is wanted
  // but no offer opens, nothing is tapped here and the caller's wait for the lesson's scene fails.
  WaitFor("the tutorial offer or the game modes", [title] {
    GameModeWindow* modes = title->gameModeWindow();
    return SceneDialog() != nullptr || (modes && Shown(&modes->object()));
  });
  Frames(15);
  if (Dialog* offer = SceneDialog()) {
    Step("title-tutorial-offer");
    Tap(takeTutorial ? offer->buttonYes.get() : offer->buttonNo.get(), "the offer's answer");
  }
}

void RobotScenario::TurnCarouselTo(int page) {
  TitleController* title = Title();
  WaitFor("the game modes", [title] {
    GameModeWindow* modes = title->gameModeWindow();
    return modes && Shown(&modes->object()) && !modes->sliding();
  });
  GameModeWindow* modes = title->gameModeWindow();
  Frames(15);
  Step("title-carousel");
  // Turns in one direction only and reads cursorPos after each finished slide. A page that is
  // already in front needs no tap; after CURSOR_MAX turns without a match the page is taken as
  // missing.
  for (int turns = 0; modes->cursorPos != page; ++turns) {
    if (turns >= GameModeWindow::CURSOR_MAX)
      throw Stuck{"no carousel page " + std::to_string(page)};
    TapPath("UIRoot/GameModeWindow/Window/ButtonLeft");
    WaitFor("the end of the page turn", [modes] { return !modes->sliding(); });
  }
  Frames(10);
}

// ---- the table and the results ----

// The table robot plays; the robot itself goes on from each round's result, and after the
// last round asks to leave.
void RobotScenario::PlayTable(int rounds) {
  WaitForScene("Game", 120);
  Step("game");
  // Only the friends roles set chat_, so the other scenarios go straight to the rounds.
  if (chat_) ChatOnceTheRoundStarts();
  const auto leftTable = [] { return ActiveScene() != "Game"; };
  while (!leftTable()) {
    // The loop ends only when the Game scene is left, and each pass handles one window. The count
    // alone is not enough to leave by the waiting room: its button must be shown too, as the last
    // round's result may still be open.
    if (roundsEnded_ >= rounds && ShownAt("ButtonGotoGameResult")) {
      LeaveRoom();
      continue;
    }
    engine::Object* window = engine::Object::Find("RoundResult");
    if (Shown(window)) {
      // With two rounds, the first result is left by its next button and the second by its exit.
      // Under leaveByWaitingRoom the second also goes on by next, and a later pass finds the
      // waiting room's button.
      LeaveRoundResult(*window, roundsEnded_ >= rounds && !options_.leaveByWaitingRoom);
      continue;
    }
    WaitFor(
        "a round's result",
        [&] {
          return leftTable() || ShownAt("RoundResult") ||
                 (roundsEnded_ >= rounds && ShownAt("ButtonGotoGameResult"));
        },
        600);
  }
}

void RobotScenario::LeaveRoundResult(engine::Object& window, bool last) {
  Frames(30);
  Step("round-result-" + std::to_string(roundsEnded_));
  // The window can disappear by its own countdown during any wait below, and this Ref tells so. It
  // is tested before `next`, whose object may have gone with the window.
  engine::Ref<engine::Object> shown(&window);
  if (!last) {
    engine::Object* next = window.FindChild("Window/ButtonNext");
    if (!next) next = engine::Object::Find("ButtonNext");
    // The countdown of the result also goes on by itself.
    WaitFor(
        "the result's next button", [&] { return !shown || Shown(next); }, 30);
    if (shown) Tap(next, "the result's next button");
    // The window's destruction, not merely its hiding, is the sign that the table has moved on;
    // returning earlier would let PlayTable handle the same result twice.
    WaitFor(
        "the next round", [&] { return !shown; }, 30);
    return;
  }
  // Done before the exit because the lines are read from the table's chat log.
  if (chat_) LogChatLines();
  TapPath("ButtonExit");
  WaitFor("the question to leave", [] { return SceneDialog() != nullptr; });
  Frames(10);
  Step("round-result-exit-question");
  Tap(SceneDialog()->buttonYes.get(), "Yes to leaving");
  WaitForScene("GameResult", 60);
}

// A room's waiting room after the last round: its result button, and Yes.
void RobotScenario::LeaveRoom() {
  Frames(10);
  Step("waiting-room-result");
  TapPath("ButtonGotoGameResult");
  WaitFor("the question to see the result", [] { return SceneDialog() != nullptr; });
  Frames(10);
  Tap(SceneDialog()->buttonYes.get(), "Yes to the result");
  WaitForScene("GameResult", 60);
}

// The round-end callback and the online scenarios both take the number from here, so the table
// stops being ready after the same round at which PlayTable starts to leave.
int RobotScenario::OnlineRounds() const {
  return options_.rounds > 0 ? options_.rounds : kOnlineRounds;
}

// The result's pages, page by page, to the title.
void RobotScenario::LeaveGameResult() {
  WaitForScene("GameResult", 60);
  // The rows and the first picture are taken only after the server work is over.
  WaitForResultWork();
  Frames(30);
  if (ShownAt("UIRoot/WindowZenkoku")) LogRankingRows();
  Step("game-result");
  for (int page = 0; ActiveScene() == "GameResult"; ++page) {
    // Allows eleven passes, 0 to 10. A message box uses up a pass too, so it also shifts the
    // numbers of the pictures: after one message on the first pass, the next page is saved as
    // "game-result-2".
    if (page > 10) throw Stuck{"no way from the game result to the title"};
    WaitFor("a button of the result", [] {
      return ActiveScene() != "GameResult" || ShownAt("ButtonTitle") || ShownAt("ButtonNext");
    });
    if (ActiveScene() != "GameResult") break;
    // An open message is answered before the page's own button is tried, and the page is then
    // looked at afresh.
    if (Dialog* dialog = SceneDialog()) {
      Tap(dialog->buttonOk.get(), "the result's message");
      continue;
    }
    // The title button wins when both are shown; no numbered step follows it, as that tap leaves
    // the result.
    const bool last = ShownAt("ButtonTitle");
    Tap(engine::Object::Find(last ? "ButtonTitle" : "ButtonNext"), "the result's button");
    Frames(30);
    if (!last) Step("game-result-" + std::to_string(page + 1));
  }
  ReachTitle("title-back");
}

// ---- the scenarios ----

void RobotScenario::FirstStart() {
  ReachTitle();
}

void RobotScenario::Practice() {
  const int rounds = options_.rounds > 0 ? options_.rounds : kPracticeRounds;
  ReachTitle();
  PullLever(false);
  TurnCarouselTo(kPagePractice);
  TapPath("UIRoot/GameModeWindow/Window/ButtonStart");
  WaitForScene("Lobby");
  // The Lobby scene being there is not enough: its rule window opens on its own time, and the
  // picture below should show it.
  WaitFor("the practice start", [] { return ShownAt("UIRoot/Gui/WindowConfirmRule/ButtonStart"); });
  Frames(20);
  Step("lobby-practice");
  // The computer seats are drawn from the general random source: from here on the frames
  // are the same in every run, so a fixed seed repeats them.
  engine::Random::Seed(static_cast<std::uint32_t>(kPracticeSeed));
  TapPath("UIRoot/Gui/WindowConfirmRule/ButtonStart");
  PlayTable(rounds);
  LeaveGameResult();
}

void RobotScenario::Online() {
  const int rounds = OnlineRounds();
  ReachTitle();
  PullLever(false);
  TurnCarouselTo(kPageZenkoku);
  TapPath("UIRoot/GameModeWindow/Window/ButtonStart");
  // The start button leads either straight to the lobby or to the policy dialog first, so both are
  // accepted and the dialog is closed only when the lobby has not come.
  WaitFor("the lobby or the manners policy", [] {
    return ActiveScene() == "Lobby" || ShownAt("UIRoot/DialogMannersPolicy/Window/ButtonClose");
  });
  if (ActiveScene() != "Lobby") {
    Frames(15);
    Step("title-manners-policy");
    TapPath("UIRoot/DialogMannersPolicy/Window/ButtonClose");
  }
  WaitForScene("Lobby");
  TapPath("UIRoot/Gui/WindowZenkoku/ButtonOmakase");
  // The random join may seat the player at once or ask for the rules to be confirmed; only the
  // second case needs another tap.
  WaitFor("the random join", [] {
    return ActiveScene() == "Game" || ShownAt("UIRoot/Gui/WindowConfirmRule/ButtonStart");
  });
  if (ActiveScene() != "Game") {
    Frames(15);
    Step("lobby-zenkoku-confirm");
    TapPath("UIRoot/Gui/WindowConfirmRule/ButtonStart");
  }
  PlayTable(rounds);
  LeaveGameResult();
}

void RobotScenario::Friends() {
  ReachTitle();
  TapPath("UIRoot/Gui/ButtonFriend");
  WaitForScene("Friends");
  Frames(30);
  Step("friends");
  TapPath("UIRoot/ButtonBack");
  ReachTitle("title-back");
}

void RobotScenario::Tutorial() {
  ReachTitle();
  PullLever(true);
  WaitForScene(TutorialController::kSceneName, 60);
  // The lesson's robot advances the app through Frames, so stop requests and pauses work as
  // elsewhere. Its picture paths are cut to their stem: "lesson/intro.png" becomes the step
  // "intro".
  TutorialRobot robot(
      *ui_, [this](int n) { Frames(n); },
      [this](const std::string& picture) { Step(std::filesystem::path(picture).stem().string()); });
  const bool ended = robot.Run(kLessonFrames);
  // The lesson's lines and problems are journaled before the check of its end, so a lesson that
  // did not finish still leaves its trace.
  for (const std::string& line : robot.journal) log_.Write("lesson", {{"line", line}});
  for (const std::string& problem : robot.problems)
    log_.Write("lesson-problem", {{"text", problem}});
  if (!ended) throw Stuck{"the end of the lesson"};
  ReachTitle("title-back");
  // Problems do not cut the run short: the way back to the title is still played, and only then
  // does the first problem become the failure's reason.
  if (!robot.problems.empty()) throw Stuck{"a lesson unlike its script: " + robot.problems.front()};
}

}  // namespace daifugo::app
