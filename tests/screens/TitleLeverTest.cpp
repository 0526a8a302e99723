// The title's start lever and the game-mode carousel it opens: the switch-on and opening
// positions, the one-time tutorial offer, page wrapping and drags, the remembered page and
// each page's action.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TitleAccount.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/FoundationTemplates.h"
#include "online/CurrentLobbyMode.h"
#include "screens/WindowFriendMode.h"
#include "screens/title/GameModeWindow.h"
#include "screens/title/StartButtonTitle.h"
#include "screens/title/TitleController.h"
#include "screens/tutorial/TutorialController.h"
#include "server/AppServerData.h"
#include "server/DataFolderScope.h"
#include "server/UiScene.h"
#include "services/AbsentScreens.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {
namespace {

struct RecordingScreens : services::AbsentScreens {
  // Keeps just the name and loads nothing, so the title scene stays alive and a test can go on
  // pressing its buttons.
  void LoadLevel(const std::string& next, bool, bool) override { loaded.push_back(next); }
  std::vector<std::string> loaded;
};

TEST(GameModeCarouselTest, PagesWrapAndADragTurnsFromTwoHundredUnits) {
  // The three pages form a ring: one forward from 2 gives 0, one back from 0 gives 2, and adding 0
  // stays put.
  const struct {
    int cursor;
    int add;
    int next;
  } steps[] = {{2, +1, 0}, {0, -1, 2}, {1, +1, 2}, {1, -1, 0}, {0, 0, 0}};
  for (const auto& s : steps) EXPECT_EQ(GameModeWindow::Step(s.cursor, s.add), s.next);
  // The threshold is inclusive, so 199 does nothing and 200 turns. The size beyond it does not
  // matter: 640 still turns a single page.
  const struct {
    float distance;
    int direction;
  } drags[] = {{199, 0}, {-199, 0}, {200, +1}, {-200, -1}, {0, 0}, {640, +1}};
  for (const auto& d : drags)
    EXPECT_EQ(GameModeWindow::DragDirection(d.distance, 200), d.direction) << d.distance;
}

class TitleLeverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The account data is one shared instance. Signing in clears and refills it, so a bar set by
    // one test is gone in the next, and it happens before the title scene is loaded.
    testing::SignInForTitle();
    services::Services::Install(&screens_);
    FoundationTemplates::EnsureRegistered();
    engine::SceneManager::Register(std::string(TitleController::kSceneName),
                                   TitleController::BuildScene);
    engine::SceneManager::Register("Lobby", [] { engine::Object::Create("Lobby"); });
    engine::SceneManager::LoadScene(std::string(TitleController::kSceneName));
    scene_.Frames(5);
    title_ = engine::Object::FindWithTag("GameController")->GetComponent<TitleController>();
    // Stops the setup here if the title is not ready after its first frames, before the lever is
    // taken from it.
    ASSERT_TRUE(title_->initlized);
    lever_ = title_->startButton.get();
  }
  void TearDown() override { services::Services::UninstallAll(); }

  // Imitates a finger: starts a drag, places the lever at x in its local coordinates, where 0 is
  // the resting place, and runs one frame so that the lever reacts. The drag is not ended; a test
  // that needs the release calls OnDragEnd.
  void PullTo(float x) {
    lever_->OnDragStart();
    engine::Vec3 at = lever_->object().localPosition();
    at.x = x;
    lever_->object().SetLocalPosition(at);
    scene_.Frames(1);
  }
  bool Shown(const std::string& path) {
    engine::Object* o = engine::Object::Find(path);
    // A path that leads to no object counts as not shown, so callers need no separate check.
    return o && o->activeInHierarchy();
  }
  bool Press(const std::string& path) {
    const bool pressed = scene_.driver->PressButton(path);
    // Frames run after the press so that windows it opens or closes are in place when the caller
    // looks.
    scene_.Frames(20);
    return pressed;
  }
  GameModeWindow* Window() { return title_->gameModeWindow(); }
  std::optional<std::string> Caption() {
    return engine::ui::UiTestDriver::ReadLabel("UIRoot/Dialog/Window/Message");
  }
  // Pulls the lever through the offer, answered No, to the open carousel.
  void OpenCarousel() {
    PullTo(lever_->limitX);
    scene_.Frames(20);
    // The tutorial offer appears only until it has been declined, so the helper also works on a
    // later pull that goes straight to the carousel.
    if (Shown("UIRoot/Dialog")) Press("UIRoot/Dialog/Window/ButtonNo");
    scene_.Frames(20);
  }

  testing::DataFolderScope folder_;
  testing::UiScene scene_;
  RecordingScreens screens_;
  // Both pointers belong to the current title scene and must be fetched again after it is
  // reloaded.
  TitleController* title_ = nullptr;
  StartButtonTitle* lever_ = nullptr;
};

// The ratchet plays on the lever's own source while a finger moves it and stops on release
// or at the switch-on, which plays the start sound; with the sound off the lever is silent.
TEST_F(TitleLeverTest, DraggingPlaysTheRatchetUntilReleaseOrTheStartSound) {
  engine::RecordingAudioBackend& audio = engine::AudioSystem::Shared().UseRecordingBackend();
  // Counts how often a clip was started as an effect, which tells a sound that keeps playing from
  // one that was restarted.
  const auto played = [&audio](const std::string& clip) {
    int n = 0;
    for (const auto& e : audio.log())
      n += e.what == engine::RecordingAudioBackend::Entry::What::Effect && e.clip == clip;
    return n;
  };
  // The clips must be present, or silence later on would prove nothing.
  ASSERT_NE(lever_->seLever, nullptr);
  ASSERT_NE(lever_->seStart, nullptr);
  // Forty units short of the switch-on point, so only the ratchet can sound.
  PullTo(lever_->onX - 40);
  ASSERT_NE(lever_->audioSourceSe.get(), nullptr);
  EXPECT_TRUE(lever_->audioSourceSe->isPlaying());
  EXPECT_EQ(played("se_lever"), 1);
  PullTo(lever_->onX - 30);  // still sounding: not restarted
  EXPECT_EQ(played("se_lever"), 1);
  lever_->OnDragEnd();
  EXPECT_FALSE(lever_->audioSourceSe->isPlaying());
  // Gives the released lever time to bounce back before the next pull.
  scene_.Frames(30);

  PullTo(lever_->onX - 20);
  EXPECT_TRUE(lever_->audioSourceSe->isPlaying());
  // Reaching onX switches the lever on while the finger still holds it, and the ratchet stops
  // without a release.
  PullTo(lever_->onX);
  EXPECT_TRUE(lever_->flagOn);
  EXPECT_FALSE(lever_->audioSourceSe->isPlaying());
  // The start sound goes through the shared sound manager; without one, no start is expected in
  // the log.
  EXPECT_EQ(played("se_start"), SoundManager::Shared() ? 1 : 0);
  lever_->OnDragEnd();
  scene_.Frames(60);
  // Switching on made the lever run to its end and raise the offer, so it is answered before the
  // lever is used again.
  if (Shown("UIRoot/Dialog")) Press("UIRoot/Dialog/Window/ButtonNo");

  audio.ClearLog();
  // Two settings silence the lever separately: first sound is off with effects at 1, then sound is
  // on with effects at 0. The log was cleared, so a count of zero covers just these drags.
  Config::instance().sound = false;
  Config::instance().soundSe = 1;
  lever_->OnDragStart();
  lever_->OnDrag();
  EXPECT_EQ(played("se_lever"), 0);
  Config::instance().sound = true;
  Config::instance().soundSe = 0;
  lever_->OnDrag();
  EXPECT_EQ(played("se_lever"), 0);
  // The configuration is a shared instance, so both settings are back to audible before the test
  // ends.
  Config::instance().soundSe = 1;
  lever_->OnDragEnd();
}

TEST_F(TitleLeverTest, BeforeOnXTheLeverBouncesBackAndFromOnXItRunsToTheEnd) {
  // One unit short of onX is still off, and the release sends the lever back to exactly 0.
  PullTo(lever_->onX - 1);
  EXPECT_FALSE(lever_->flagOn);
  lever_->OnDragEnd();
  scene_.Frames(30);
  EXPECT_FLOAT_EQ(lever_->object().localPosition().x, 0);
  EXPECT_FALSE(lever_->flagOpen);

  PullTo(lever_->onX);
  // Two stages: flagOn is set on reaching onX, flagOpen only when the lever has run on to limitX.
  // In between, the lever moves by itself and nothing has opened yet.
  EXPECT_TRUE(lever_->flagOn);
  EXPECT_FALSE(lever_->flagOpen);
  scene_.Frames(20);  // the run to limitX takes half a second
  EXPECT_NEAR(lever_->object().localPosition().x, lever_->limitX, 0.5);
  EXPECT_TRUE(lever_->flagOpen);
  EXPECT_TRUE(Shown("UIRoot/Dialog"));
}

TEST_F(TitleLeverTest, AtLimitXTheOfferOpensAtOnceAndNoLeadsToTheCarouselForGood) {
  PullTo(lever_->limitX + 50);  // clamped
  EXPECT_FLOAT_EQ(lever_->object().localPosition().x, lever_->limitX);
  // Pulled all the way by hand, the lever has no run left to make, so it is open after the single
  // frame in PullTo.
  EXPECT_TRUE(lever_->flagOpen);
  scene_.Frames(10);
  ASSERT_TRUE(Shown("UIRoot/Dialog"));
  EXPECT_EQ(Caption(), std::string(StartButtonTitle::kTutorialOffer));
  EXPECT_TRUE(scene_.Snapshot("title_tutorial_offer.png"));
  ASSERT_TRUE(Press("UIRoot/Dialog/Window/ButtonNo"));
  // Declining marks the offer as made, which is why the second pull below shows no dialog.
  EXPECT_TRUE(StartButtonTitle::tutorialOffered());
  ASSERT_TRUE(Shown("UIRoot/GameModeWindow/Window"));
  EXPECT_TRUE(scene_.Snapshot("title_carousel.png"));

  // Closing brings the lever back; the next pull goes straight to the carousel.
  ASSERT_TRUE(Press("UIRoot/GameModeWindow/Window/ButtonClose"));
  scene_.Frames(20);
  EXPECT_FALSE(Shown("UIRoot/GameModeWindow"));
  EXPECT_FALSE(lever_->flagOn);
  EXPECT_FLOAT_EQ(lever_->object().localPosition().x, 0);
  PullTo(lever_->limitX);
  scene_.Frames(20);
  EXPECT_FALSE(Shown("UIRoot/Dialog"));
  EXPECT_TRUE(Shown("UIRoot/GameModeWindow/Window"));
}

TEST_F(TitleLeverTest, YesToTheOfferLeavesForTheTutorialWithoutMarkingIt) {
  // Set to true beforehand so that the false checked below proves that leaving for the tutorial
  // cleared it.
  TutorialController::fromSceneConfig = true;
  PullTo(lever_->limitX);
  scene_.Frames(10);
  ASSERT_TRUE(Press("UIRoot/Dialog/Window/ButtonYes"));
  EXPECT_EQ(screens_.loaded, std::vector<std::string>{"Tutorial"});
  EXPECT_FALSE(TutorialController::fromSceneConfig);
  // Accepting leaves the mark unset, unlike declining, so the offer can appear again.
  EXPECT_FALSE(StartButtonTitle::tutorialOffered());
}

TEST_F(TitleLeverTest, ThePagesTurnWrapAndAreRememberedAcrossRuns) {
  OpenCarousel();
  GameModeWindow* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->cursorPos, 0);
  ASSERT_TRUE(Press("UIRoot/GameModeWindow/Window/ButtonLeft"));
  // Going left from page 0 wraps to page 2, and the sprite checked next confirms that the page
  // shown follows the cursor.
  EXPECT_EQ(window->cursorPos, 2);
  EXPECT_EQ(engine::Object::Find("UIRoot/GameModeWindow/Window/Pages/Container/Page/ModeSp")
                ->GetComponent<engine::ui::Sprite>()
                ->spriteName(),
            "mode_button_solo");
  // A drag of 199 snaps back; 200 turns one page.
  engine::Object& container = window->pagesSpring->object();
  container.SetLocalPosition({-199, 0, 0});
  // Releasing at -199 is one unit short of a turn, so the cursor stays at 2.
  window->OnReleaseDragItem();
  scene_.Frames(30);
  EXPECT_EQ(window->cursorPos, 2);
  // The container moved left by 200 turns forward, from page 2 round to page 0.
  container.SetLocalPosition({-200, 0, 0});
  window->OnReleaseDragItem();
  // Three frames catch the slide under way for the snapshot; the thirty after it let the slide
  // finish.
  scene_.Frames(3);
  EXPECT_TRUE(window->sliding());
  EXPECT_TRUE(scene_.Snapshot("title_carousel_slide.png"));
  scene_.Frames(30);
  EXPECT_FALSE(window->sliding());
  EXPECT_EQ(window->cursorPos, 0);
  ASSERT_TRUE(Press("UIRoot/GameModeWindow/Window/ButtonRight"));
  // The choice is stored at the press, without waiting for the carousel to close.
  EXPECT_EQ(GameModeWindow::storedCursor(), 1);

  // A new title scene (as in the next run) opens on the page chosen last.
  engine::SceneManager::LoadScene(std::string(TitleController::kSceneName));
  scene_.Frames(5);
  // The old scene's objects were replaced by the load, so the title and its lever are looked up
  // anew before OpenCarousel uses them.
  title_ = engine::Object::FindWithTag("GameController")->GetComponent<TitleController>();
  lever_ = title_->startButton.get();
  OpenCarousel();
  EXPECT_EQ(Window()->cursorPos, 1);
}

TEST_F(TitleLeverTest, PracticeOpensThePracticeLobby) {
  OpenCarousel();
  // Writing the cursor directly skips the slide; the start button acts on whatever page the cursor
  // names.
  Window()->cursorPos = 2;
  ASSERT_TRUE(Press("UIRoot/GameModeWindow/Window/ButtonStart"));
  EXPECT_EQ(screens_.loaded, std::vector<std::string>{"Lobby"});
  EXPECT_EQ(CurrentLobbyMode::mode(), services::LobbyMode::Standalone);
}

// The friends page opens the choice of friends room over the carousel, and its answer for a
// user without friends over that.
TEST_F(TitleLeverTest, TheFriendsPageOpensItsChoiceOnTopOfTheCarousel) {
  OpenCarousel();
  Window()->cursorPos = 1;
  ASSERT_TRUE(Press("UIRoot/GameModeWindow/Window/ButtonStart"));
  WindowFriendMode* modes = title_->windowFriendMode();
  ASSERT_NE(modes, nullptr);
  ASSERT_TRUE(modes->object().activeInHierarchy());
  // The path is built from the window's own object, so the test does not depend on where the
  // window sits in the tree.
  ASSERT_TRUE(Press(modes->object().path() + "/ButtonFriends"));
  // The signed-in account was given no friends, so the choice is answered with a message and no
  // scene is requested.
  EXPECT_TRUE(screens_.loaded.empty());
  EXPECT_EQ(Caption(), std::string(WindowFriendMode::kNoFriendMessage));
  EXPECT_TRUE(Press("UIRoot/Dialog/Window/ButtonOk"));
}

TEST_F(TitleLeverTest, NationwidePlayNeedsAnUnbarredAccountAndThePolicyOnce) {
  OpenCarousel();
  Window()->cursorPos = 0;
  ASSERT_TRUE(Press("UIRoot/GameModeWindow/Window/ButtonStart"));
  ASSERT_TRUE(Shown("UIRoot/DialogMannersPolicy"));
  EXPECT_TRUE(scene_.Snapshot("title_manners_policy.png"));
  // The first start only shows the policy. The lobby is requested when the policy is closed, which
  // also records it as accepted.
  EXPECT_TRUE(screens_.loaded.empty());
  ASSERT_TRUE(Press("UIRoot/DialogMannersPolicy/Window/ButtonClose"));
  EXPECT_TRUE(TitleController::dispMannersPolicy());
  EXPECT_EQ(screens_.loaded, std::vector<std::string>{"Lobby"});
  EXPECT_EQ(CurrentLobbyMode::mode(), services::LobbyMode::Zenkoku);
  // Accepted once: straight to the lobby.
  ASSERT_TRUE(Press("UIRoot/GameModeWindow/Window/ButtonStart"));
  EXPECT_FALSE(Shown("UIRoot/DialogMannersPolicy"));
  // The list is not cleared in between, so two entries mean that the second start requested the
  // lobby once more.
  EXPECT_EQ(screens_.loaded.size(), 2u);
}

TEST_F(TitleLeverTest, ABarredAccountIsToldAndStaysInTheCarousel) {
  // A further status answer puts the bar on the account already signed in, before the carousel is
  // opened.
  AppServerData::instance().ParseResponse(
      testing::TitleStatus("たろう", [](MessagePackData& a) { a.Set("lock_zenkoku", "1"); }));
  OpenCarousel();
  Window()->cursorPos = 0;
  ASSERT_TRUE(Press("UIRoot/GameModeWindow/Window/ButtonStart"));
  EXPECT_EQ(Caption(), std::string(GameModeWindow::kLockZenkokuMessage));
  EXPECT_TRUE(screens_.loaded.empty());
  EXPECT_TRUE(Shown("UIRoot/GameModeWindow/Window"));
}

TEST_F(TitleLeverTest, ACursorOutsideThePagesIsAnError) {
  OpenCarousel();
  // Valid pages are 0 to 2. The exception is caught by hand because its text, which must name the
  // bad index, is checked too.
  Window()->cursorPos = 5;
  try {
    Window()->OnButtonCenter();
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "pageIndex=5");
  }
}

}  // namespace
}  // namespace daifugo
