// The seat panel: binding members with and without the slide, grey icons by lobby mode, the
// hand count, medals and frames, signs, the turn cursor and spotlight, open hands, points,
// the chat bubble and touches reaching the controller.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FakeMember.h"
#include "TableViewFixture.h"
#include "engine/Templates.h"
#include "services/ScopedService.h"
#include "table/CardSprite.h"
#include "table/PlayerInfoView.h"
#include "table/TableTemplates.h"

namespace daifugo::testing {
namespace {

using engine::Object;
using Sign = PlayerInfoView::Sign;

// Puts two seat panels on a headless screen, an ordinary one at the upper right and the bottom one
// at the lower left, and checks what they show after a member is bound. Fake members stand in for
// the room's roster: a test changes their fields and, where the panel should notice by itself,
// raises their change event. Slides, fades and flights advance only while frames are run, so many
// tests check a value at once, run some frames and check again. The panels do not own the members,
// which is why binding and unbinding have to fit the members' lifetimes.
class PlayerInfoViewTest : public TableViewFixture {
 protected:
  PlayerInfoViewTest() : scoped(online) {
    // Has to precede GiveCards, which instantiates card sprites from a registered template.
    TableTemplates::EnsureRegistered();
    Object* o = Object::Create("Seat", uiRootObject);
    o->SetLocalPosition({200, 300, 0});
    panel = &PlayerInfoView::Build(*o, false);
    Object* u = Object::Create("User", uiRootObject);
    u->SetLocalPosition({-200, -400, 0});
    // The true flag makes this the bottom panel, the one that may show an open hand and that
    // changes members without sliding.
    user = &PlayerInfoView::Build(*u, true);
    Frames(1);
  }
  ~PlayerInfoViewTest() override {
    // Unbinds while alice and bob still exist: a destructor's body runs before the members are
    // destroyed.
    panel->RemovePlayerInfo();
    user->RemovePlayerInfo();
  }
  // Adds the first n cards of DfCard::cache, so n must not exceed its size, and tests can name a
  // given card by its index. It fills only the view's list; the count label is brought up to date
  // by OnStartRound.
  void GiveCards(PlayerInfoView& view, int n) {
    for (int i = 0; i < n; ++i) {
      auto* sp =
          engine::Templates::Instantiate<CardSprite>(CardSprite::kTemplate, &view.tefuda->object());
      sp->SetCard(DfCard::cache[static_cast<std::size_t>(i)]);
      view.tefuda->cards().push_back(sp);
    }
  }

  FakeOnline online;
  // Declared after online, so the service is registered once the object exists and withdrawn
  // before it goes away.
  services::ScopedService<services::OnlinePlay> scoped;
  // Alice plays the local user: the bottom hand opens for her without her open flag, but not for
  // bob.
  FakeMember alice{1, "アリス"};
  FakeMember bob{2, "ボブ", 1};
  PlayerInfoView* panel;
  PlayerInfoView* user;
};

TEST_F(PlayerInfoViewTest, BindingShowsTheMemberAndFollowsItsChanges) {
  panel->SetPlayerInfo(&bob, false, 4);
  EXPECT_EQ(panel->labelName->text(), "ボブ");
  EXPECT_EQ(panel->uniqueId, 2);
  EXPECT_FALSE(panel->isWait());
  EXPECT_FALSE(panel->IsOwn());
  bob.points = 7;
  // Points and name share one label. The new points need no change event here, because DispScore
  // reads them when called.
  panel->DispScore(true);
  EXPECT_EQ(panel->labelName->text(), "7pt");
  EXPECT_FALSE(panel->signSprite->enabled());
  panel->DispScore(false);
  EXPECT_EQ(panel->labelName->text(), "ボブ");
  EXPECT_EQ(panel->ToStringDebug(), "parent=UIRoot,info=ボブ,dfIf=1");
  panel->SetWait();
  EXPECT_TRUE(panel->isWait());
  // Waiting is more than a blank name: the panel also gives up the member's id, and its seat reads
  // -1 in the debug text.
  EXPECT_EQ(panel->uniqueId, PlayerInfoView::kEmptySeatId);
  EXPECT_EQ(panel->labelName->text(), "");
  EXPECT_EQ(panel->ToStringDebug(), "parent=UIRoot,info=null,dfIf=-1");
}

TEST_F(PlayerInfoViewTest, AMemberTheRosterFreesReadsAsNoneAndIsDroppedWithoutBeingTouched) {
  // The roster frees a member who left the room while his panel is still bound; switching the
  // panel off, refreshing it or binding another must not read the freed record.
  auto leaving = std::make_unique<FakeMember>(3, "去る人", 2);
  panel->SetPlayerInfo(leaving.get(), false, 4);
  // Both panels are bound to the same member, so his end has to be noticed by each of them
  // separately.
  user->SetPlayerInfo(leaving.get(), false, 4);
  leaving.reset();
  EXPECT_EQ(panel->playerInfo(), nullptr);
  EXPECT_TRUE(panel->isWait());
  EXPECT_FALSE(user->IsOpenTefuda());
  panel->UpdatePlayerInfo();
  panel->DispScore(true);
  EXPECT_EQ(panel->ToStringDebug(), "parent=UIRoot,info=null,dfIf=-1");
  // Switching off and on runs the panel's own disable and enable handling while its member is
  // already gone.
  panel->object().SetActive(false);
  panel->object().SetActive(true);
  panel->SetPlayerInfoIf(&bob, false);
  EXPECT_EQ(panel->labelName->text(), "ボブ");
  bob.points = 4;
  // No expectation follows directly; the point is that a panel which lost one member and gained
  // another survives a change event.
  bob.change.Raise();
  user->SetWait();
  EXPECT_TRUE(user->isWait());
}

TEST_F(PlayerInfoViewTest, ACopiedMemberIsAMemberOfItsOwn) {
  auto original = std::make_unique<FakeMember>(4, "元");
  FakeMember copy = *original;
  const services::MemberRef toOriginal = original->ref();
  // A copy must hand out references to itself. Had it taken over the original's reference, it
  // would read as gone once the original is freed.
  EXPECT_EQ(copy.ref().get(), &copy);
  panel->SetPlayerInfo(original.get(), false, 4);
  original.reset();
  // The reference was taken while the original lived and turns null when it is destroyed; it does
  // not keep the member alive.
  EXPECT_EQ(toOriginal.get(), nullptr);
  EXPECT_EQ(panel->playerInfo(), nullptr);
  EXPECT_EQ(copy.ref().get(), &copy);
}

TEST_F(PlayerInfoViewTest, AnOfflineHumanIsGreyOnlyInAFriendsRoom) {
  struct Case {
    services::LobbyMode mode;
    bool npc;
    bool grey;
  };
  const Case cases[] = {{services::LobbyMode::Friends, false, true},
                        {services::LobbyMode::Friends, true, false},
                        {services::LobbyMode::Zenkoku, false, false},
                        {services::LobbyMode::Standalone, false, false}};
  for (const Case& c : cases) {
    online.mode = c.mode;
    // The id alone separates computer from human: above kNpcIdFloor is a computer seat, 5 is a
    // person.
    FakeMember member(c.npc ? services::RoomMember::kNpcIdFloor + 1 : 5, "m");
    member.online = false;
    panel->SetPlayerInfo(&member, false, 4);
    EXPECT_FLOAT_EQ(panel->icon->color().r, c.grey ? 0.5f : 1.0f) << static_cast<int>(c.mode);
    // The member lives for one round of the loop, so the panel lets go of it before it is
    // destroyed.
    panel->RemovePlayerInfo();
  }
}

TEST_F(PlayerInfoViewTest, AMemberChangeSlidesOutAndBackButTheSameMemberOrTheBottomDoesNot) {
  panel->SetPlayerInfo(&alice, false, 4);
  // Remembered before any slide, as the place to which the panel has to return.
  const engine::Vec3 inside = panel->object().localPosition();
  EXPECT_FLOAT_EQ(panel->posOutside.x, 640 * 0.5f + 100);  // its own side: the right
  panel->SetPlayerInfoIf(&alice, true);
  EXPECT_FALSE(panel->inAnime);
  // The change runs in two halves. During the slide-out inAnime is set and the old name stays;
  // after 9 frames, 0.3 seconds at 30 a second, the new name is in place, and the slide back is
  // still running as a tween.
  panel->SetPlayerInfoIf(&bob, true);
  EXPECT_TRUE(panel->inAnime);
  EXPECT_EQ(panel->labelName->text(), "アリス");  // refreshed at the end of the slide-out
  Frames(9);
  EXPECT_FALSE(panel->inAnime);
  EXPECT_EQ(panel->labelName->text(), "ボブ");
  FramesUntil([&] { return !panel->tweening(); });
  EXPECT_NEAR(panel->object().localPosition().x, inside.x, 0.5f);
  // The outside position lies on the panel's own side: 640 / 2 + 100 = 420, so +420 for the right
  // panel and -420 for this one.
  EXPECT_FLOAT_EQ(user->posOutside.x, -(640 * 0.5f + 100));
  user->SetPlayerInfo(&alice, true, 4);
  user->SetPlayerInfoIf(&bob, true);
  EXPECT_FALSE(user->inAnime);
  EXPECT_EQ(user->labelName->text(), "ボブ");
}

TEST_F(PlayerInfoViewTest, HandCountAndMedalFrames) {
  panel->SetPlayerInfo(&bob, false, 4);
  GiveCards(*panel, 13);
  panel->OnStartRound();
  EXPECT_EQ(panel->labelMai->text(), "13M");
  EXPECT_TRUE(panel->labelMai->object().activeInHierarchy());
  DfMeld meld;
  for (int i = 0; i < 3; ++i) meld.addCard(DfCard::cache[static_cast<std::size_t>(i)]);
  // The label follows the removal by itself: 13 - 3 = 10, with no refresh call in between.
  panel->tefuda->Remove(meld);
  EXPECT_EQ(panel->labelMai->text(), "10M");
  panel->object().SetActive(false);  // switched off and on: it follows the hand again
  panel->object().SetActive(true);
  DfMeld one;
  // Cards 0 to 2 have already left the hand, so the next one to remove is index 3, giving 10 - 1 =
  // 9.
  one.addCard(DfCard::cache[3]);
  panel->tefuda->Remove(one);
  EXPECT_EQ(panel->labelMai->text(), "9M");
  EXPECT_EQ(panel->frameSprite->spriteName(), "player_icon_frame_norank");
  // A rank swaps the frame and hides the count, since a ranked seat has finished its hand; taking
  // the rank away restores the plain frame.
  panel->SetRank(DfGameRank::FUGO, DfGameRank::NONE);
  EXPECT_EQ(panel->rank(), DfGameRank::FUGO);
  EXPECT_EQ(panel->frameSprite->spriteName(), "player_icon_frame");
  EXPECT_FALSE(panel->labelMai->object().activeInHierarchy());
  panel->SetRank(DfGameRank::NONE, DfGameRank::NONE);
  EXPECT_EQ(panel->frameSprite->spriteName(), "player_icon_frame_norank");
}

TEST_F(PlayerInfoViewTest, SignsFadeInAndOutAndRepeatsDoNothing) {
  panel->SetSign(Sign::None);  // hidden already
  EXPECT_FALSE(panel->signSprite->object().activeSelf());
  panel->SetSign(Sign::Pass);
  EXPECT_TRUE(panel->signSprite->object().activeSelf());
  EXPECT_EQ(panel->signSprite->spriteName(), "pass_sign");
  // The sign is active at once but still transparent; six frames later it is fully visible.
  EXPECT_FLOAT_EQ(panel->signSprite->alpha(), 0);
  Frames(6);
  EXPECT_FLOAT_EQ(panel->signSprite->alpha(), 1);
  // A repeat must not restart the fade, which would put alpha back to 0.
  panel->SetSign(Sign::Pass);
  EXPECT_FLOAT_EQ(panel->signSprite->alpha(), 1);
  panel->SetSign(Sign::None);
  Frames(4);
  EXPECT_FALSE(panel->signSprite->object().activeSelf());
  // 9 is outside the enumeration; it is refused with an exception, not shown as some default sign.
  EXPECT_THROW(panel->SetSign(static_cast<Sign>(9)), std::invalid_argument);
  EXPECT_EQ(PlayerInfoView::SignSpriteName(Sign::Ready), "ok_sign");
}

TEST_F(PlayerInfoViewTest, ReadySignsFollowTheMember) {
  bob.ready = true;
  panel->SetPlayerInfo(&bob, false, 4);
  panel->SetEnableReadySign(true);
  EXPECT_EQ(panel->sign, Sign::Ready);
  bob.ready = false;
  // Writing the field tells nobody. The panel rereads ready when the change event is raised.
  bob.change.Raise();
  EXPECT_EQ(panel->sign, Sign::None);
}

TEST_F(PlayerInfoViewTest, TheTurnCursorFliesFromThePreviousSeatAndTheSpotlightFadesIn) {
  user->SetCursor(true);
  TweenList tweens;
  panel->OnStartTurn(tweens, user);
  // One tween for the cursor's flight, one for the spotlight's fade. They are returned through the
  // list so that the caller can wait for both.
  EXPECT_EQ(tweens.size(), 2u);
  EXPECT_FALSE(user->cursor->activeSelf());
  EXPECT_TRUE(panel->cursor->activeSelf());
  // The flight starts where the previous seat's cursor stands, even though that one has just been
  // switched off.
  EXPECT_NEAR(panel->cursor->position().x, user->cursor->position().x, 0.01f);
  EXPECT_FLOAT_EQ(panel->spotlightSprite->alpha(), 0);
  FramesUntil([&] { return !AnyRunning(tweens); });
  EXPECT_NEAR(panel->cursor->localPosition().y, panel->posCursor.y, 1.0f);  // the easing ends short
  EXPECT_FLOAT_EQ(panel->spotlightSprite->alpha(), 1);
  TweenList none;
  // With false the spotlight stays on, even after 12 frames; the second call, with true, is the
  // one that fades it out.
  panel->OnEndTurn(none, false);
  Frames(12);
  EXPECT_TRUE(panel->soptlight->activeSelf());
  panel->OnEndTurn(none, true);
  // The fade-out is not put in the list, so a caller waiting on its tweens is not held up by it.
  EXPECT_TRUE(none.empty());
  Frames(12);
  EXPECT_FALSE(panel->soptlight->activeSelf());
}

TEST_F(PlayerInfoViewTest, TheBottomHandIsOpenForTheUserOrAnOpenPlayerUnlessHidden) {
  GiveCards(*user, 3);
  struct Case {
    FakeMember* member;
    bool open, hide, expected;
  };
  // Own hand: open. Another player's: closed, unless his open flag is set. The last row shows that
  // hideTefuda wins even over the user's own hand.
  const Case cases[] = {{&alice, false, false, true},
                        {&bob, false, false, false},
                        {&bob, true, false, true},
                        {&alice, false, true, false}};
  for (const Case& c : cases) {
    // Set for every row, because alice and bob are reused and would otherwise carry over the flag
    // of an earlier row.
    c.member->open = c.open;
    user->hideTefuda = c.hide;
    user->SetPlayerInfo(c.member, false, 4);
    // The cards are turned by this call; reverse means face down, hence the negated expectation.
    user->UpdateReverse();
    EXPECT_EQ(user->IsOpenTefuda(), c.expected) << c.member->name();
    EXPECT_EQ(user->tefuda->cards()[0]->reverse(), !c.expected);
  }
  panel->SetPlayerInfo(&alice, false, 4);
  EXPECT_FALSE(panel->IsOpenTefuda()) << "only the bottom panel shows a hand";
}

TEST_F(PlayerInfoViewTest, TheChatBubbleStaysHalfASecondThenRisesAndFades) {
  panel->SetChatMessageView("よろしく");
  engine::Object& bubble = panel->chatRoot->object();
  const float y = bubble.localPosition().y;
  EXPECT_TRUE(bubble.activeSelf());
  EXPECT_EQ(panel->chatLabel->text(), "よろしく");
  // 18 frames are 0.6 seconds, just past the half second of standing still, so the bubble has
  // begun to rise and fade but is not gone.
  Frames(18);
  EXPECT_GT(bubble.localPosition().y, y);
  EXPECT_LT(panel->chatRoot->alpha(), 1);
  Frames(6);
  EXPECT_FALSE(bubble.activeSelf());
  // The height is restored once the bubble is hidden, so the next message starts from the same
  // place.
  EXPECT_FLOAT_EQ(bubble.localPosition().y, y);
}

// Both a component and a listener, so it can be attached to the controller object and be called by
// the panels. It only records what it is told.
class Listener : public engine::Component, public PlayerInfoViewListener {
 public:
  void ChangeUserView(PlayerInfoView& view) override { changed = &view; }
  void DispScores(bool disp) override { scores.push_back(disp); }
  PlayerInfoView* changed = nullptr;
  std::vector<bool> scores;
};

TEST_F(PlayerInfoViewTest, TouchesAskTheControllerAndNothingHappensWithoutOne) {
  panel->OnUiMessage({engine::ui::kOnClick, false, {}, {}});  // no controller yet: nothing
  auto* listener = controller->AddComponent<Listener>();
  Object* o = Object::Create("Seat2", uiRootObject);
  // Built after the listener was attached, unlike the fixture's panels, so this one has a
  // controller to talk to from the start.
  PlayerInfoView& other = PlayerInfoView::Build(*o, false);
  Frames(1);
  other.OnUiMessage({engine::ui::kOnPress, true, {}, {}});
  other.OnUiMessage({engine::ui::kOnPress, false, {}, {}});
  other.OnUiMessage({engine::ui::kOnClick, false, {}, {}});
  // Press asks for the scores and release ends it; the click adds nothing here and goes to
  // ChangeUserView instead.
  EXPECT_EQ(listener->scores, (std::vector<bool>{true, false}));
  EXPECT_EQ(listener->changed, &other);
}

}  // namespace
}  // namespace daifugo::testing
