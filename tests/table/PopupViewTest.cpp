// The event banners: atlas names by event, groups with their sounds, frame counts, holds and
// scales, the queue's order and durations, the round and blind overlays, finishing ranks, the
// 12-bomber numbers, and the frame animation they run on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableViewFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "services/AbsentGameServer.h"
#include "services/GameServer.h"
#include "services/ScopedService.h"
#include "table/Anime12Bomber.h"
#include "table/AtlasAnime.h"
#include "table/PopupView.h"
#include "table/TableTemplates.h"

namespace daifugo::testing {
namespace {

using EventId = DfGame::EventId;
using engine::Object;

// Fixture that builds a PopupView under the UI root and observes it from two sides: the sound log
// gives the effects played, and polling centerAnime once per frame gives the banners and their
// lengths. Tests queue banners with the Add methods and then step frames to let them run.
class PopupViewTest : public TableViewFixture {
 protected:
  // The recording backend is installed in the initializer list, ahead of the view built in the
  // body, so a sound made while building would land in the log too. ClearLog after the first frame
  // lets the tests count effects from an empty log.
  PopupViewTest() : audio(engine::AudioSystem::Shared().UseRecordingBackend()) {
    TableTemplates::EnsureRegistered();
    view = &PopupView::Build(*Object::Create("Popup", uiRootObject));
    Frames(1);
    audio.ClearLog();
  }
  // The effects played so far, in order.
  std::vector<std::string> Effects() const {
    // Only What::Effect entries are taken, so anything else the backend logs cannot disturb the
    // exact list comparisons in the tests.
    std::vector<std::string> out;
    for (const auto& e : audio.log()) {
      if (e.what == engine::RecordingAudioBackend::Entry::What::Effect) out.push_back(e.clip);
    }
    return out;
  }
  // Each banner the centre animation played, in order, with the frames from the one that
  // showed it to the one that hid it.
  struct Played {
    // Empty when the banner ran without an atlas.
    std::string atlas;
    // Counted in polls of RunQueue; it stays 0 if the centre animation was not seen to stop.
    int frames;
  };
  // Turns the playing flag of the centre animation into edges: a rise opens an entry, a fall fills
  // in its length. Two banners are told apart only if a sample between them sees the animation
  // stopped. It returns once the whole view is idle, or at the limit of 1000, so tests also use it
  // to drain the queue before adding the next banner.
  std::vector<Played> RunQueue() {
    std::vector<Played> played;
    int frame = 0, start = 0;
    bool was = false;
    auto sample = [&] {
      const bool now = view->centerAnime->isPlaying();
      if (now && !was) {
        auto atlas = view->centerAnime->Atlas();
        played.push_back({atlas ? atlas->name() : "", 0});
        start = frame;
      }
      if (!now && was) played.back().frames = frame - start;
      was = now;
    };
    // Add starts the first banner at once, so this sample comes before any frame. Without it a
    // 30-frame banner would open at poll 1 and close at poll 30, giving 29 instead of 30 − 0 = 30.
    sample();
    FramesUntil(
        [&] {
          ++frame;
          sample();
          return !view->isPlaying();
        },
        1000);
    return played;
  }

  // A reference into the shared audio system; the fixture does not own it.
  engine::RecordingAudioBackend& audio;
  // Set once in the constructor; the object it sits on hangs under uiRootObject and is not deleted
  // here.
  PopupView* view;
};

// GetSpName is static, so no view or fixture is needed. The flag picks between two names for one
// event id: KAKUMEI gives "kakumei" with true and "hankakumei" with false.
TEST(PopupViewNameTest, EveryEventHasItsAtlasAndTheOthersAreRefused) {
  struct Case {
    EventId id;
    bool kakumei;
    const char* atlas;
  };
  const Case cases[] = {
      {EventId::START_ROUND, false, "taisen_kaishi"},
      {EventId::END_ROUND, false, "taisen_syuuryou"},
      {EventId::KAKUMEI, true, "kakumei"},
      {EventId::KAKUMEI, false, "hankakumei"},
      {EventId::SHIBARI_NUMBER, false, "kazusiba"},
      {EventId::JRETURN, false, "s11back"},
      {EventId::_999, false, "_999"},
      {EventId::TENPEN, false, "cataclysm"},
      {EventId::_12BOMBER, false, "_12bomber"},
      {EventId::GEKOKUJYOU, false, "gekokujyou"},
  };
  for (const Case& c : cases) EXPECT_EQ(PopupView::GetSpName(c.id, c.kakumei), c.atlas);
  // The banner ids are expected to form an unbroken run from 11 to 39, so an id in that range left
  // without a name fails here, and the streamed number tells which one.
  for (int id = 11; id <= 39; ++id) {
    EXPECT_NO_THROW(PopupView::GetSpName(static_cast<EventId>(id), false)) << id;
  }
  for (EventId id : {EventId::NONE, EventId::INIT_ROUND, EventId::START_SWAP, EventId::MELD,
                     EventId::CLEAR_FIELD, EventId::KAIDAN_KAKUMEI}) {
    EXPECT_THROW(PopupView::GetSpName(id, false), std::invalid_argument);
  }
  // A call that returned normally would slip through this try block. The loop above has already
  // required KAIDAN_KAKUMEI to throw, so this second call only checks that the message carries the
  // event's name and not its number.
  try {
    PopupView::GetSpName(EventId::KAIDAN_KAKUMEI, false);
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "event id =KAIDAN_KAKUMEI");
  }
}

TEST_F(PopupViewTest, EveryBannerAtlasIsInTheArtWithFramesFromZero) {
  for (int id = 11; id <= 39; ++id) {
    for (bool kakumei : {false, true}) {
      const std::string name = PopupView::GetSpName(static_cast<EventId>(id), kakumei);
      std::shared_ptr<engine::Atlas> atlas;
      // The callback fills a local that is checked with no frame in between, so in this setup the
      // load has to be complete when LoadAtlas returns.
      view->LoadAtlas(name, [&](std::shared_ptr<engine::Atlas> a) { atlas = a; });
      ASSERT_TRUE(atlas) << name;
      // A frame is normally named by its atlas plus three digits, such as "kakumei000". The
      // _12bomber atlas has a prefix of its own, which the view has to handle as well.
      EXPECT_NE(atlas->Find(name == "_12bomber" ? "PopUp_text_12bomber_000" : name + "000"),
                nullptr)
          << name;
    }
  }
}

TEST_F(PopupViewTest, TheMatchStartPlaysItsFanfareHalfASecondInAndLasts39Frames) {
  view->Add(EventId::START_ROUND, false);
  EXPECT_TRUE(view->isPlaying());
  const auto start = app->frameCount();
  int soundAt = -1;
  int endedAt = FramesUntil([&] {
    // Keeps only the first frame at which the log is no longer empty, relative to the Add. At 30
    // frames a second a delay of 0.5 s is 15 frames, and the check allows one frame either way.
    if (soundAt < 0 && !Effects().empty()) soundAt = static_cast<int>(app->frameCount() - start);
    return !view->centerAnime->isPlaying();
  });
  EXPECT_EQ(Effects(), std::vector<std::string>{"fan_start"});
  EXPECT_EQ(endedAt, 39);
  EXPECT_NEAR(soundAt, 15, 1);  // 0.5 s after the first frame
  // The centre animation stopping is not yet the end of the view's work, so the test waits for the
  // view itself before it expects the atlas to be gone.
  FramesUntil([&] { return !view->isPlaying(); });
  EXPECT_FALSE(view->centerAnime->Atlas()) << "released after the banner";
}

TEST_F(PopupViewTest, ThreeBannersAddedInOneFramePlayInOrderEachWithItsOwnLength) {
  // The first banner starts at once and the other two wait behind it. Both KAKUMEI calls share an
  // id and a sound; only the flag separates them, with 48 frames for true and 45 for false.
  view->Add(EventId::KAKUMEI, true);
  view->Add(EventId::KAKUMEI, false);
  view->Add(EventId::HATIGIRI, false);
  const std::vector<Played> played = RunQueue();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].atlas, "kakumei");
  EXPECT_EQ(played[1].atlas, "hankakumei");
  EXPECT_EQ(played[2].atlas, "_8");
  EXPECT_EQ(played[0].frames, 39 + 9);  // frame 30 held 10/30 s instead of 1/30
  EXPECT_EQ(played[1].frames, 45);
  EXPECT_EQ(played[2].frames, 30);
  EXPECT_EQ(Effects(), (std::vector<std::string>{"fan_kakumei", "fan_kakumei", "fan_turn"}));
}

TEST_F(PopupViewTest, GroupsGiveScalesAndTheFramedOnesPlayTheFrame) {
  view->Add(EventId::HATIGIRI, false);
  Frames(2);
  EXPECT_FLOAT_EQ(view->centerAnime->object().localScale().x, 1.33f);
  EXPECT_TRUE(view->frameAnime->isPlaying());
  // The result is ignored; the call empties the queue so that the next Add is shown at once and
  // Frames(2) looks at the new banner instead of the old one.
  RunQueue();
  view->Add(EventId::MIYAKOOTI, false);
  Frames(2);
  EXPECT_FLOAT_EQ(view->centerAnime->object().localScale().x, 1);
  EXPECT_FALSE(view->frameAnime->isPlaying());
  RunQueue();
  view->Add(EventId::_777, true);
  Frames(2);
  EXPECT_FLOAT_EQ(view->centerAnime->object().localScale().x, 1.4f);
}

TEST_F(PopupViewTest, TheRoundBannerShowsItsNumberAndRunsTheOverlayFrom12) {
  view->AddStartRound(3);
  std::vector<std::string> overlay;
  float alphaAt29 = -1;
  int soundFrame = -1;
  int frame = 0;
  FramesUntil([&] {
    ++frame;
    if (view->roundAdd->object().activeSelf()) {
      // A name is stored only when it changes, so a sprite seen on several polls counts once. The
      // overlay runs beside banner frames 12 to 29, which makes 18 sprites, the last numbered 29 −
      // 12 = 17.
      if (overlay.empty() || overlay.back() != view->roundAdd->spriteName()) {
        overlay.push_back(view->roundAdd->spriteName());
      }
      if (overlay.size() == 1 && soundFrame < 0) soundFrame = frame;
      EXPECT_EQ(view->roundNumber->text(), "3");
      // Overwritten on each visible frame, so what remains is the value of the last one, frame 29.
      // If the overlay never appears, the starting −1 fails the check.
      alphaAt29 = view->roundNumber->alpha();
    }
    return !view->centerAnime->isPlaying();
  });
  ASSERT_EQ(overlay.size(), 18u);
  EXPECT_EQ(overlay.front(), "add_PopUp_round_000");
  EXPECT_EQ(overlay.back(), "add_PopUp_round_017");
  EXPECT_NEAR(alphaAt29, 1.0f / 6, 1e-4);  // (30 − 29) ÷ (30 − 24)
  EXPECT_EQ(Effects(), std::vector<std::string>{"fan_turn"});
  EXPECT_FALSE(view->roundNumber->object().activeSelf());
  EXPECT_FALSE(view->roundAdd->object().activeSelf());
  EXPECT_FALSE(view->roundAdd->atlas());
}

TEST_F(PopupViewTest, RoundHandlersBelongToTheRoundBannerEvenBehindAnother) {
  view->Add(EventId::HATIGIRI, false);
  Frames(3);
  view->AddStartRound(2);
  bool shownDuringFirst = false;
  // Watches until the round atlas reaches the centre. If the overlay came on while "_8" was still
  // there, the waiting banner's handlers would have been attached to the one already running. The
  // atlas is tested for null first because the centre may have none between banners.
  FramesUntil([&] {
    auto atlas = view->centerAnime->Atlas();
    if (atlas && atlas->name() == "_8" && view->roundAdd->object().activeSelf()) {
      shownDuringFirst = true;
    }
    return atlas && atlas->name() == "round";
  });
  EXPECT_FALSE(shownDuringFirst);
  bool shown = false;
  FramesUntil([&] {
    // The match is remembered as it happens, because the number is already hidden again by the
    // time the view is idle.
    shown = shown || view->roundNumber->text() == "2";
    return !view->isPlaying();
  });
  EXPECT_TRUE(shown);
}

TEST_F(PopupViewTest, TheBlindNumberSlidesInAndFades) {
  view->AddBlindCard(2);
  Frames(3);
  EXPECT_TRUE(view->blindNumber->object().activeSelf());
  EXPECT_EQ(view->blindNumber->text(), "2");
  // Three frames in, the number is active but still transparent and to the right of its resting x
  // of 140. By frame 10 it is opaque, and after the banner it is inactive and back at 140.
  EXPECT_FLOAT_EQ(view->blindNumber->alpha(), 0);
  EXPECT_GT(view->blindNumber->object().localPosition().x, 140);
  Frames(7);
  EXPECT_FLOAT_EQ(view->blindNumber->alpha(), 1);
  FramesUntil([&] { return !view->centerAnime->isPlaying(); });
  EXPECT_FALSE(view->blindNumber->object().activeSelf());
  EXPECT_NEAR(view->blindNumber->object().localPosition().x, 140, 0.5f);
}

TEST_F(PopupViewTest, FinishingRanksByRankAndSeat) {
  struct Case {
    int seat;
    DfGameRank rank;
    const char* atlas;
    const char* sound;
  };
  const Case cases[] = {{0, DfGameRank::DAIFUGO, "daifugo_player", "fan_game_win"},
                        {2, DfGameRank::DAIFUGO, "daifugo_cpu", "fan_game_win"},
                        {1, DfGameRank::FUGO, "hugou", "fan_game_mid"},
                        {3, DfGameRank::HINMIN, "hinmin", "fan_game_mid"},
                        {4, DfGameRank::DAIHINMIN, "daihinmin", "fan_game_lose"}};
  for (const Case& c : cases) {
    // The log runs on through the whole test, so without this the second case would see two
    // effects where it expects one.
    audio.ClearLog();
    DfPlayer player(c.seat);
    player.rank = c.rank;
    view->AddFinishPlayer(player, "123");
    EXPECT_TRUE(view->iconAnime->isPlaying()) << c.atlas;
    const std::vector<Played> played = RunQueue();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].atlas, c.atlas);
    EXPECT_EQ(played[0].frames, 30 + 19);  // frame 29 held 20/30 s
    EXPECT_EQ(Effects(), std::vector<std::string>{c.sound});
  }
}

TEST_F(PopupViewTest, AFramedBannerWithAnIconShowsNoIcon) {
  PopupView::AnimeInfo info;
  info.atlasName = "_8";
  // The icon and the frame are both requested here; syncFrame wins and the icon is left out.
  info.syncFrame = true;
  info.iconId = "123";
  view->AddAnime(info);
  Frames(2);
  EXPECT_FALSE(view->iconAnime->isPlaying());
  EXPECT_TRUE(view->frameAnime->isPlaying());
}

TEST_F(PopupViewTest, AMissingAtlasStillRunsItsFramesAndSoundShowingNothing) {
  PopupView::AnimeInfo info;
  info.atlasName = "no_such_banner";
  info.clip = view->fan_turn;
  view->AddAnime(info);
  // Read before any frame runs, so the sprite has to be switched off when the banner starts and
  // not on the next step. The 30 frames below are the length used when the info sets none.
  EXPECT_FALSE(view->centerAnime->sprite->enabled());
  EXPECT_EQ(FramesUntil([&] { return !view->centerAnime->isPlaying(); }), 30);
  EXPECT_EQ(Effects(), std::vector<std::string>{"fan_turn"});
}

// The downloaded bundles: the banner's picture is the one of the bundle of its atlas's name;
// a bundle that fails to load leaves the banner without a picture.
TEST_F(PopupViewTest, ABannerTakesItsPictureFromTheBundleOfItsAtlasName) {
  struct Bundles : services::AbsentGameServer {
    // Calls ready before returning, except for "kakumei", where ready is not called at all; that
    // is what a failed load looks like to the view.
    engine::Task LoadBundleTexture(const std::string& name,
                                   std::function<void(Icon)> ready) override {
      asked.push_back(name);
      if (name != "kakumei") ready(picture);
      return {};
    }
    // One picture serves all the names, so comparing the pointer proves that the atlas uses the
    // bundle's texture.
    std::shared_ptr<engine::Texture> picture = std::make_shared<engine::Texture>(4, 4);
    std::vector<std::string> asked;
  } bundles;
  // Declared after bundles, so the service is taken out again before the object it refers to is
  // destroyed.
  const services::ScopedService<services::GameServer> installed(bundles);
  view->Add(EventId::HATIGIRI, false);
  Frames(2);
  ASSERT_TRUE(view->centerAnime->Atlas());
  EXPECT_EQ(view->centerAnime->Atlas()->texture(), bundles.picture);
  FramesUntil([&] { return !view->isPlaying(); });
  view->Add(EventId::KAKUMEI, true);
  Frames(2);
  EXPECT_FALSE(view->centerAnime->Atlas());
  EXPECT_TRUE(view->centerAnime->isPlaying());
  FramesUntil([&] { return !view->isPlaying(); });
  EXPECT_EQ(bundles.asked, (std::vector<std::string>{"_8", "kakumei"}));
}

TEST_F(PopupViewTest, ASeatChangeRuns45FramesWithItsHoldAndNoSound) {
  view->AddSekigae();
  const std::vector<Played> played = RunQueue();
  ASSERT_EQ(played.size(), 1u);
  // A hold of n frames adds n − 1, because the held frame's usual single step is already part of
  // the 45.
  EXPECT_EQ(played[0].frames, 45 + 14);
  EXPECT_TRUE(Effects().empty());
}

TEST_F(PopupViewTest, TheQueenBomberBannerTakesItsOwnFramePrefix) {
  view->Add(EventId::_12BOMBER, false);
  Frames(2);
  EXPECT_EQ(view->centerAnime->prefix, "PopUp_text_12bomber_");
  // Add shows frame 000 at once, and the two steps after it lead to 002.
  EXPECT_EQ(view->centerAnime->sprite->spriteName(), "PopUp_text_12bomber_002");
}

TEST_F(PopupViewTest, BomberNumbersShowOneAfterTheOtherAndHoldTheFlag) {
  std::vector<DfCard::Number> seen;
  std::vector<std::uint64_t> at;
  view->AddBomber({DfCard::Number::_12, DfCard::Number::_01}, [&](DfCard::Number n) {
    seen.push_back(n);
    // Frame counts are stored so that the spacing can be checked: 0.3 + 0.5 + 0.3 = 1.1 s for a
    // number, which is 33 frames at 30 a second.
    at.push_back(app->frameCount());
  });
  EXPECT_TRUE(view->isPlaying());
  FramesUntil([&] { return !view->isPlaying(); });
  EXPECT_EQ(seen, (std::vector<DfCard::Number>{DfCard::Number::_12, DfCard::Number::_01}));
  ASSERT_EQ(at.size(), 2u);
  // 0.3 s in, 0.5 s shown, 0.3 s out, then the next one's 0.3 s in.
  EXPECT_NEAR(static_cast<double>(at[1] - at[0]), 33, 3);
  EXPECT_EQ(view->anime12BomberRoot->childCount(), 0u);
}

TEST(Anime12BomberTest, NumberSpritesByFace) {
  struct Case {
    DfCard::Number number;
    const char* name;
  };
  const Case cases[] = {
      {DfCard::Number::_03, "Q_bomber_number_L_03"},  {DfCard::Number::_10, "Q_bomber_number_L_10"},
      {DfCard::Number::_11, "Q_bomber_number_L_J"},   {DfCard::Number::_13, "Q_bomber_number_L_K"},
      {DfCard::Number::_01, "Q_bomber_number_L_A"},   {DfCard::Number::_02, "Q_bomber_number_L_02"},
      {DfCard::Number::JK, "Q_bomber_number_L_Joker"}};
  for (const Case& c : cases) EXPECT_EQ(Anime12Bomber::GetNumberStr(c.number), c.name);
  EXPECT_THROW(Anime12Bomber::GetNumberStr(DfCard::Number::TOP), std::invalid_argument);
  try {
    Anime12Bomber::GetNumberStr(DfCard::Number::BOTTOM);
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "nuknown number=BOTTOM");
  }
}

// ---- the frame animation ----

class AtlasAnimeTest : public TableViewFixture {
 protected:
  AtlasAnimeTest() {
    Object* o = Object::Create("Anime", uiRootObject);
    sprite = o->AddComponent<engine::ui::Sprite>();
    anime = o->AddComponent<AtlasAnime>();
    anime->sprite = sprite;
    auto atlas = std::make_shared<engine::Atlas>("test");
    for (int i = 0; i < 30; ++i) {
      if (i == 5) continue;  // a frame the atlas lacks
      char name[32];
      std::snprintf(name, sizeof name, "taisen_kaishi%03d", i);
      // The width encodes the frame, 10 + i, so a test can read the current frame from the sprite:
      // a width of 13 means frame 3.
      atlas->AddSprite({name, {0, 0, 10 + i, 10}, {}});
    }
    anime->SetAtlas(atlas);
    Frames(1);
  }
  engine::ui::Sprite* sprite;
  AtlasAnime* anime;
};

TEST_F(AtlasAnimeTest, ThePrefixComesFromTheFirstSpriteAndEveryFramePlaysOnce) {
  EXPECT_EQ(anime->prefix, "taisen_kaishi");
  std::vector<int> frames;
  std::vector<bool> enabled;
  anime->onUpdate += [&](int i) {
    frames.push_back(i);
    // Read inside the handler, so enabled[i] is the state at frame i; the sprite has to be updated
    // before onUpdate is raised.
    enabled.push_back(sprite->enabled());
  };
  int finished = 0;
  anime->onFinish += [&] { ++finished; };
  anime->StartAnime();
  EXPECT_TRUE(anime->isPlaying());
  const int took = FramesUntil([&] { return !anime->isPlaying(); });
  // StartAnime shows frame 0 itself, 29 steps lead to frame 29 and the thirtieth ends the run. The
  // frame missing from the atlas still takes its turn.
  EXPECT_EQ(took, 30);
  ASSERT_EQ(frames.size(), 30u);
  EXPECT_EQ(frames.front(), 0);
  EXPECT_EQ(frames.back(), 29);
  EXPECT_FALSE(enabled[5]) << "a missing frame shows nothing";
  EXPECT_TRUE(enabled[6]);
  EXPECT_EQ(finished, 1);
}

TEST_F(AtlasAnimeTest, AHoldKeepsItsFrameAndHandlersServeOneRunOnly) {
  // Frame 23 stays for 10 frames instead of 1, so the run takes 30 + 9 = 39. The hold raises no
  // extra updates, which is why the count stays at 30.
  anime->intervalAdjusts = {{23, 10}};
  int updates = 0;
  anime->onUpdate += [&](int) { ++updates; };
  anime->StartAnime();
  EXPECT_EQ(FramesUntil([&] { return !anime->isPlaying(); }), 39);
  EXPECT_EQ(updates, 30);
  // The second run has no handlers left, so updates keeps its value; a caller has to add them
  // again before each start.
  anime->StartAnime();
  FramesUntil([&] { return !anime->isPlaying(); });
  EXPECT_EQ(updates, 30);
}

TEST_F(AtlasAnimeTest, ScaleAndPixelSizeEveryFrame) {
  anime->scale = 1.4f;
  anime->StartAnime();
  EXPECT_FLOAT_EQ(anime->object().localScale().x, 1.4f);
  // Checked right after StartAnime, so size and scale are set with frame 0 and not first on the
  // next step.
  EXPECT_EQ(sprite->width(), 10);
  Frames(3);
  EXPECT_EQ(sprite->width(), 13);
}

}  // namespace
}  // namespace daifugo::testing
