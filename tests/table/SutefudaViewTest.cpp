// The field pile: a meld's fan in its group, sequences in number order, older melds dimmed,
// the spotlight, the sweep with its steps, blind cards, the deal's timing and faces, resume,
// and dragging a meld with a finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "TableViewFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/input/FingerReport.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/UiEventSystem.h"
#include "foundation/tween/MyTween.h"
#include "table/PlayerInfoView.h"
#include "table/PopupView.h"
#include "table/SutefudaView.h"
#include "table/TableTemplates.h"

namespace daifugo::testing {
namespace {

using engine::Object;

// Puts a pile and its popup under the UI root and runs one frame before the test body starts. The
// popup is built first because the pile takes it as an argument.
class SutefudaViewTest : public TableViewFixture {
 protected:
  SutefudaViewTest() {
    TableTemplates::EnsureRegistered();
    popup = &PopupView::Build(*Object::Create("Popup", uiRootObject));
    pile = &SutefudaView::Build(*Object::Create("Pile", uiRootObject), popup);
    Frames(1);
  }

  // Card objects made by the pile, standing at `from` in the pile's space.
  SutefudaView::Sprites Cards(std::vector<const DfCard*> cards, engine::Vec3 from = {0, -300, 0}) {
    int depth = 0;
    SutefudaView::Sprites sprites = pile->CreateCardSprites(cards, false, depth);
    // The start point matters to Add, which leans the new group towards the side its cards come
    // from. The default lies 300 below the centre.
    for (CardSprite* sp : sprites) sp->object().SetLocalPosition(from);
    return sprites;
  }
  static DfMeld MeldOf(DfMeld::Type type, std::vector<const DfCard*> cards) {
    DfMeld meld;
    meld.type = type;
    for (const DfCard* c : cards) meld.addCard(c);
    return meld;
  }
  // Runs frames until no laid card is still moving. It looks only at cards the pile still lists,
  // so it cannot wait for a sweep: RemoveAll empties that list at once.
  void Settle() {
    FramesUntil([&] {
      for (const auto& sp : pile->sutefudas()) {
        if (sp && sp->tween->isRunning()) return false;
      }
      return true;
    });
  }

  PopupView* popup;
  SutefudaView* pile;
};

TEST_F(SutefudaViewTest, AFiveCardMeldFansOutInItsGroup) {
  const DfMeld meld =
      MeldOf(DfMeld::Type::PAIR, {DfCard::S05, DfCard::C05, DfCard::H05, DfCard::D05, DfCard::JK1});
  pile->Add(&meld, Cards({DfCard::S05, DfCard::C05, DfCard::H05, DfCard::D05, DfCard::JK1}), false);
  Settle();
  // Neighbours stand 40 apart around the group's centre, so the first of five is at -40 * 4 / 2 =
  // -80. The tilt goes from 5 to -5 degrees in steps of 10 / 4 = 2.5, which leaves the middle card
  // upright.
  const float xs[] = {-80, -40, 0, 40, 80};
  const float angles[] = {5, 2.5f, 0, -2.5f, -5};
  ASSERT_EQ(pile->sutefudas().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const Object& o = pile->sutefudas()[static_cast<std::size_t>(i)]->object();
    EXPECT_NEAR(o.localPosition().x, xs[i], 0.5f) << i;  // the easing ends a hair short
    EXPECT_NEAR(o.localPosition().y, 0, 0.5f) << i;
    EXPECT_NEAR(o.localEulerAngles().z, angles[i], 0.05f) << i;
    // Depth follows the order in which the cards were laid.
    EXPECT_EQ(pile->sutefudas()[static_cast<std::size_t>(i)]->depth(), i);
    EXPECT_TRUE(o.GetComponent<engine::ui::BoxCollider>()->enabled()) << "draggable once laid";
  }
  EXPECT_EQ(pile->sutefudaGroups.size(), 1u);
}

TEST_F(SutefudaViewTest, ASingleCardLandsAtTheGroupCentreWithASmallTilt) {
  // The tilt is known only by its limit, so eight different cards are laid, each as its own meld,
  // and all must stay within 5 degrees to either side. The extra 0.01 allows for rounding.
  for (int round = 0; round < 8; ++round) {
    const DfMeld meld =
        MeldOf(DfMeld::Type::SINGLE, {DfCard::cache[static_cast<std::size_t>(round)]});
    pile->Add(&meld, Cards({DfCard::cache[static_cast<std::size_t>(round)]}), false);
  }
  Settle();
  for (const auto& sp : pile->sutefudas()) {
    EXPECT_NEAR(sp->object().localPosition().x, 0, 0.2f);
    EXPECT_LE(std::fabs(sp->object().localEulerAngles().z), 5.01f);
  }
}

TEST_F(SutefudaViewTest, TheGroupLeansTowardsItsPlayerWithinTheScatter) {
  const DfMeld meld = MeldOf(DfMeld::Type::SINGLE, {DfCard::S09});
  pile->Add(&meld, Cards({DfCard::S09}, {0, -400, 0}), false);
  // The group gets its position inside Add, so it can be read without running a frame; only the
  // card still has to travel.
  const engine::Vec3 g = pile->sutefudaGroups.front()->localPosition();
  // 50 towards the player (downwards) plus at most 100 of scatter.
  EXPECT_LE(std::hypot(g.x, g.y + 50), 100.01f);
}

// With the start at the centre, the direction to the player has length zero, and scaling it to
// unit length would divide by zero. The group must then skip the lean and keep just the scatter,
// so the limit here is 100 around the centre itself.
TEST_F(SutefudaViewTest, CardsPlayedFromTheVeryCentreHaveNoDirectionButStillLand) {
  const DfMeld meld = MeldOf(DfMeld::Type::SINGLE, {DfCard::S09});
  pile->Add(&meld, Cards({DfCard::S09}, {0, 0, 0}), false);
  const engine::Vec3 g = pile->sutefudaGroups.front()->localPosition();
  EXPECT_FALSE(std::isnan(g.x) || std::isnan(g.y));
  EXPECT_LE(std::hypot(g.x, g.y), 100.01f);
}

TEST_F(SutefudaViewTest, ASequenceIsLaidInNumberOrderWithItsJokerInItsPlace) {
  DfMeld seq = MeldOf(DfMeld::Type::SEQ, {DfCard::H04, DfCard::H06, DfCard::JK1});
  // The joker stands for H05, which puts it between H04 and H06. The sprites are passed in as
  // joker, 6, 4 to show that the pile sorts them itself.
  seq.addJkMap(DfCard::JK1, DfCard::H05);
  pile->Add(&seq, Cards({DfCard::JK1, DfCard::H06, DfCard::H04}), false);
  ASSERT_EQ(pile->sutefudas().size(), 3u);
  EXPECT_EQ(pile->sutefudas()[0]->card(), DfCard::H04);
  EXPECT_EQ(pile->sutefudas()[1]->card(), DfCard::JK1);
  EXPECT_EQ(pile->sutefudas()[2]->card(), DfCard::H06);
}

TEST_F(SutefudaViewTest, OlderMeldsDimAndTheSpotlightFollowsTheNewest) {
  const DfMeld first = MeldOf(DfMeld::Type::SINGLE, {DfCard::S03});
  const DfMeld second = MeldOf(DfMeld::Type::SINGLE, {DfCard::S04});
  pile->Add(&first, Cards({DfCard::S03}), false);
  EXPECT_FALSE(pile->sutefudas()[0]->dark());
  // The tween that Add returns belongs to the spotlight, not to a card, so waiting for it means
  // waiting until the light has reached the newest group.
  MyTween* spot = pile->Add(&second, Cards({DfCard::S04}), false);
  EXPECT_TRUE(pile->sutefudas()[0]->dark());
  EXPECT_FALSE(pile->sutefudas()[1]->dark());
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(&spot->object(), pile->spotlight.get());
  FramesUntil([&] { return !spot->isRunning(); });
  const engine::Vec3 s = pile->spotlight->localPosition();
  const engine::Vec3 g = pile->sutefudaGroups.back()->localPosition();
  EXPECT_NEAR(s.x, g.x, 0.5f);
  EXPECT_NEAR(s.y, g.y, 0.5f);
  // A dimmed meld still counts as lying in the pile.
  EXPECT_TRUE(pile->Exists(first));
  EXPECT_FALSE(pile->Exists(MeldOf(DfMeld::Type::SINGLE, {DfCard::S05})));
}

TEST_F(SutefudaViewTest, RemoveAllSweepsFromTheLastPlacedWithGrowingDelays) {
  const DfMeld meld = MeldOf(DfMeld::Type::PAIR, {DfCard::S07, DfCard::C07, DfCard::H07});
  pile->Add(&meld, Cards({DfCard::S07, DfCard::C07, DfCard::H07}), false);
  Settle();
  // RemoveAll empties the pile's own list, so the references are copied first. They also turn
  // false once their card is destroyed, which the end of the test relies on.
  std::vector<engine::Ref<CardSprite>> laid = pile->sutefudas();
  MyTween* last = pile->RemoveAll();
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(pile->sutefudas().empty());
  EXPECT_FALSE(pile->spotlight->activeSelf());
  // The card placed last leaves at once and each earlier one 0.05 s later, so the first of three
  // starts at 0.10 s.
  EXPECT_FLOAT_EQ(laid[2]->tween->Delay(), 0);
  EXPECT_FLOAT_EQ(laid[1]->tween->Delay(), 0.05f);
  EXPECT_FLOAT_EQ(laid[0]->tween->Delay(), 0.10f);
  // The returned tween is that of the card that leaves last. It ends at 0.10 + 0.2 = 0.3 s, so a
  // caller that waits for it has waited for the whole sweep.
  EXPECT_EQ(&last->object(), &laid[0]->object());
  EXPECT_FLOAT_EQ(last->Duration(), 0.2f);
  // The collider goes off as the sweep starts, so a card on its way out can no longer be dragged.
  EXPECT_FALSE(laid[0]->object().GetComponent<engine::ui::BoxCollider>()->enabled());
  // A frame is 1/30 s here, so 12 frames are 0.4 s, enough for the 0.3 s sweep and the clean-up
  // after it.
  Frames(12);
  for (const auto& card : laid) EXPECT_FALSE(card) << "destroyed once swept";
  EXPECT_TRUE(pile->sutefudaGroups.empty());
}

TEST_F(SutefudaViewTest, RemoveAllOnAnEmptyPileGivesNoneAndHidesTheSpotlight) {
  // Switched on by hand, since otherwise the check below would pass without RemoveAll doing
  // anything.
  pile->spotlight->SetActive(true);
  // Callers must expect null here: with no cards there is no tween to wait for.
  EXPECT_EQ(pile->RemoveAll(), nullptr);
  EXPECT_FALSE(pile->spotlight->activeSelf());
}

TEST_F(SutefudaViewTest, SweptCardsFlyBeyondTheTopRightOfTheScreen) {
  const DfMeld meld = MeldOf(DfMeld::Type::SINGLE, {DfCard::D09});
  pile->Add(&meld, Cards({DfCard::D09}), false);
  Settle();
  CardSprite* card = pile->sutefudas()[0].get();
  MyTween* sweep = pile->RemoveAll();
  ASSERT_EQ(sweep->entryCount(), 1u);
  auto* move = dynamic_cast<TweenInfoMove*>(sweep->infos[0].get());
  ASSERT_NE(move, nullptr);
  // The target is given in the space of the card's group, which is itself shifted by lean and
  // scatter, so it is turned into world space before it is compared with the corner.
  const engine::Vec3 world = card->object().parent()->TransformPoint(move->ev3);
  // Past the design area's top-right corner by more than a card's half diagonal.
  EXPECT_GT(world.x, 320 + 104);
  EXPECT_GT(world.y, 568 + 104);
}

TEST_F(SutefudaViewTest, OnLoadRebuildsThePileFaceUpWithoutASpotlight) {
  std::vector<DfMeld> field = {MeldOf(DfMeld::Type::PAIR, {DfCard::S08, DfCard::D08}),
                               MeldOf(DfMeld::Type::SINGLE, {DfCard::H10})};
  pile->OnLoad(field);
  ASSERT_EQ(pile->sutefudas().size(), 3u);
  EXPECT_EQ(pile->sutefudaGroups.size(), 2u);
  for (const auto& sp : pile->sutefudas()) EXPECT_FALSE(sp->reverse());
  // Index 0 belongs to the older pair and index 2 is the newest meld, the single card, so a
  // rebuilt pile is dimmed just as one that was played.
  EXPECT_TRUE(pile->sutefudas()[0]->dark());
  EXPECT_FALSE(pile->sutefudas()[2]->dark());
  EXPECT_FALSE(pile->spotlight->activeSelf());
  EXPECT_FLOAT_EQ(pile->sutefudas()[2]->tween->Duration(), 0.1f);
}

TEST_F(SutefudaViewTest, DraggingAMeldMovesItsGroupUnderTheFinger) {
  const DfMeld meld = MeldOf(DfMeld::Type::SINGLE, {DfCard::C12});
  pile->Add(&meld, Cards({DfCard::C12}), false);
  // Cards take part in hit tests only once laid, when their collider is on, so the drag has to
  // wait for the landing.
  Settle();
  CardSprite* card = pile->sutefudas()[0].get();
  auto* camera = uiRootObject->GetComponent<engine::ui::UiCamera>();
  const engine::Vec3 at = card->object().position();
  // Finger events carry screen points while objects live in world space, so both the press and the
  // target go through the camera.
  const engine::Vec2f screen = camera->WorldToScreenPoint({at.x, at.y});
  EXPECT_EQ(pile->GetHit(screen), card);
  auto* events = uiRootObject->GetComponent<engine::ui::UiEventSystem>();
  // Events are raised directly and handled within the call, so no frame has to run between press,
  // move and release.
  events->onFingerDown.Raise({engine::FingerPhase::Down, 0, screen, {}});
  EXPECT_EQ(pile->dragGroup.get(), card->object().parent());
  const engine::Vec2f to = camera->WorldToScreenPoint({100, 200});
  events->onFingerMove.Raise({engine::FingerPhase::Moved, 0, to, {}});
  EXPECT_NEAR(card->object().parent()->position().x, 100, 0.01f);
  EXPECT_NEAR(card->object().parent()->position().y, 200, 0.01f);
  events->onFingerUp.Raise({engine::FingerPhase::Up, 0, to, {}});
  // Letting go clears the drag group, so later moves no longer pull the meld along.
  EXPECT_FALSE(pile->dragGroup);
}

// ---- blind cards and the deal ----

class DealTest : public SutefudaViewTest {
 protected:
  // Seat i holds cards i * 3 to i * 3 + 2 of the cache, so seat 2 has 6, 7 and 8 and no card is
  // dealt twice. Sounds go to a recording backend, whose log the tests read.
  DealTest() : audio(engine::AudioSystem::Shared().UseRecordingBackend()) {
    for (int i = 0; i < 4; ++i) {
      Object* o = Object::Create("Seat" + std::to_string(i), uiRootObject);
      panels.push_back(&PlayerInfoView::Build(*o, i == 0));
      players.push_back(std::make_unique<DfPlayer>(i));
      for (int k = 0; k < 3; ++k) {
        players.back()->hand.push_back(DfCard::cache[static_cast<std::size_t>(i * 3 + k)]);
      }
    }
    panels[1]->tefuda->shuffle = true;
    Frames(1);
  }
  // The pointers are borrowed from players, which must outlive the deal that uses them.
  std::vector<const DfPlayer*> Seats() const {
    std::vector<const DfPlayer*> out;
    for (const auto& p : players) out.push_back(p.get());
    return out;
  }
  // Counts since the last ClearLog, so the tests clear the log just before they start a deal.
  int Played(const std::string& clip) const {
    int n = 0;
    for (const auto& e : audio.log()) {
      n += e.what == engine::RecordingAudioBackend::Entry::What::Effect && e.clip == clip;
    }
    return n;
  }

  engine::RecordingAudioBackend& audio;
  std::vector<PlayerInfoView*> panels;
  std::vector<std::unique_ptr<DfPlayer>> players;
};

TEST_F(DealTest, OnLoadDealsWithinTheCallAndOpensOnlyTheOpenHand) {
  // The bottom panel's member is the user: the only open hand.
  struct Own : services::RoomMember {
    std::int32_t uniqueId() const override { return 0; }
    std::int32_t dfId() const override { return 0; }
    const std::string& name() const override { return name_; }
    std::shared_ptr<engine::Texture> icon() const override { return nullptr; }
    std::int32_t point() const override { return 0; }
    bool isOnline() const override { return true; }
    bool isReady() const override { return false; }
    bool openTefuda() const override { return false; }
    int voiceChat() const override { return 0; }
    std::int32_t netPlayer() const override { return 1; }
    engine::Event<>& onChange() override { return change_; }
    std::string name_ = "me";
    engine::Event<> change_;
  } own;
  panels[0]->SetPlayerInfo(&own, false, 4);
  audio.ClearLog();
  // True asks for the resumed form of the deal: it is finished when the call returns, with no
  // sound and no banner, although a blind card is passed in.
  engine::Task deal = pile->Deal(true, Seats(), panels, {DfCard::D12});
  EXPECT_TRUE(deal.isDone());
  EXPECT_TRUE(audio.log().empty());
  EXPECT_FALSE(popup->isPlaying());
  EXPECT_FALSE(pile->dealing());
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(panels[static_cast<std::size_t>(i)]->tefuda->cards().size(), 3u);
    for (const auto& sp : panels[static_cast<std::size_t>(i)]->tefuda->cards()) {
      EXPECT_EQ(sp->reverse(), i != 0) << "seat " << i;
    }
  }
  // The member is a local of this test and the panel is not, so the panel lets go of it before the
  // test ends.
  panels[0]->RemovePlayerInfo();
}

TEST_F(DealTest, TheDealFliesEveryCardInStepsAndTurnsTheUsersFaceUpAsItLeaves) {
  audio.ClearLog();
  // The returned task is dropped, and progress is followed through dealing() instead.
  pile->Deal(false, Seats(), panels, {});
  EXPECT_TRUE(pile->dealing());
  EXPECT_EQ(Played("se_deal"), 1);
  const auto& mine = panels[0]->tefuda->cards();
  ASSERT_EQ(mine.size(), 3u);
  EXPECT_FLOAT_EQ(mine[0]->tween->Duration(), 1.0f);
  // Within one hand each card starts 0.06 s after the one before: 0, 0.06 and 0.12 s. A card turns
  // over when its own delay has passed, so after two frames the first is open while the third was
  // still face down at the start.
  EXPECT_FLOAT_EQ(mine[1]->tween->Delay(), 0.06f);
  EXPECT_FLOAT_EQ(mine[2]->tween->Delay(), 0.12f);
  EXPECT_TRUE(mine[2]->reverse());  // still waiting for its delay
  Frames(2);
  EXPECT_FALSE(mine[0]->reverse());
  // Four panels 0.015 s apart (a frame each), the last card 0.12 s late, 1 s of flight.
  const int frames = FramesUntil([&] { return !pile->dealing(); }) + 2;
  // Four panels have three gaps of a frame each, 0.12 s is 3.6 and so about 4 frames, and the
  // flight takes 30, which gives 37. The 2 added above are the frames already run before the
  // count.
  EXPECT_NEAR(frames, 3 + 4 + 30, 1);
  for (const auto& sp : mine) EXPECT_FALSE(sp->reverse());
  for (const auto& sp : panels[2]->tefuda->cards()) EXPECT_TRUE(sp->reverse());
  for (const auto& sp : panels[2]->tefuda->cards()) {
    EXPECT_FLOAT_EQ(sp->object().localScale().x, 1);
  }
}

TEST_F(DealTest, TwoBlindCardsFanOutAndFlyOffTogetherBeforeTheDeal) {
  audio.ClearLog();
  pile->Deal(false, Seats(), panels, {DfCard::D12, DfCard::D13});
  EXPECT_TRUE(popup->isPlaying());  // the blind banner with the count
  // The hands wait for the blind cards, so the deal's sound must not be heard yet.
  EXPECT_EQ(Played("se_deal"), 0);
  Frames(31);  // the banner's second
  std::vector<CardSprite*> blind;
  // Blind cards hang directly under the pile rather than in a meld's group, so they are found
  // among its children by their card.
  for (Object* child : pile->object().children()) {
    if (auto* sp = child->GetComponent<CardSprite>(); sp && sp->card() == DfCard::D12) {
      blind.push_back(sp);
    }
    if (auto* sp = child->GetComponent<CardSprite>(); sp && sp->card() == DfCard::D13) {
      blind.push_back(sp);
    }
  }
  ASSERT_EQ(blind.size(), 2u);
  EXPECT_EQ(blind[0]->depth(), 12);  // the depth counter goes on after the hands
  // References replace the raw pointers because both cards are destroyed during this test, and a
  // reference shows that by turning false.
  engine::Ref<CardSprite> a(blind[0]), b(blind[1]);
  FramesUntil([&] { return !a->tween->isRunning(); });
  // Two cards 40 apart around the centre stand at -20 and 20, and their tilt takes the two ends of
  // the fan, 5 and -5.
  EXPECT_NEAR(a->object().localPosition().x, -20, 0.1f);
  EXPECT_NEAR(b->object().localPosition().x, 20, 0.1f);
  EXPECT_NEAR(a->object().localEulerAngles().z, 5, 0.05f);
  EXPECT_NEAR(b->object().localEulerAngles().z, -5, 0.05f);
  Frames(2);
  EXPECT_TRUE(a->tween->isRunning() && b->tween->isRunning());  // both fly off together
  FramesUntil([&] { return !a && !b; });
  EXPECT_EQ(Played("se_remove"), 1);
  // The pile counts as dealing from the blind cards through to the last card of the hands, without
  // a gap between the two stages.
  EXPECT_TRUE(pile->dealing());
  FramesUntil([&] { return !pile->dealing(); });
  EXPECT_EQ(Played("se_deal"), 1);
  for (const auto& sp : panels[0]->tefuda->cards()) EXPECT_FALSE(sp->reverse());
}

}  // namespace
}  // namespace daifugo::testing
