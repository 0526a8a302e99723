// Player cards (friend-id spacing, icon loading through the icon seam, late deliveries),
// result rows and rank medals.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Texture.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/PlayerView.h"
#include "foundation/ui/PlayerViewResult.h"
#include "foundation/ui/RankMedalView.h"
#include "services/AbsentGameServer.h"
#include "services/GameServer.h"
#include "services/Services.h"

namespace daifugo::testing {
namespace {

using Rank = DfGameRank;

// Spaces already in the input don't count towards a group: "123 456789" comes out the same as
// "123456789". Groups fill from the left, so "1234" gives "123 4", and a length that divides by
// three leaves no trailing space.
TEST(PlayerViewTextTest, InsertSpaceGroupsInThrees) {
  const std::pair<std::string, std::string> cases[] = {
      {"123456789", "123 456 789"},
      {"12345678", "123 456 78"},
      {"123 456789", "123 456 789"},
      {"123", "123"},
      {"12", "12"},
      {"", ""},
      {"1234", "123 4"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(PlayerView::InsertSpace(in), out) << in;
}

// The first number is written even when it is zero, with a plus sign, while the second is left out
// unless it is positive: (0, 0) gives "+0p" and (3, -1) gives "+3p".
TEST(PlayerViewTextTest, ScoresAlwaysCarryTheirSign) {
  EXPECT_EQ(PlayerViewResult::CreateScoreRound(2, 1), "+2p+1p");
  EXPECT_EQ(PlayerViewResult::CreateScoreRound(0, 0), "+0p");
  EXPECT_EQ(PlayerViewResult::CreateScoreRound(-1, 2), "-1p+2p");
  EXPECT_EQ(PlayerViewResult::CreateScoreRound(3, -1), "+3p");
  EXPECT_EQ(PlayerViewResult::GetRankSpriteName(Rank::HINMIN), "logo_hinmin");
  // The try block is used because the exception's text is checked as well as its type. If nothing
  // is thrown, FAIL() records the failure and returns from the test.
  try {
    PlayerViewResult::GetRankSpriteName(Rank::NONE);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "rank=NONE");
  }
}

using Icon = services::GameServer::Icon;

// An icon cache and bug report stand-in: remembers the pending deliveries so a test can answer
// them late.
class FakeGameServer : public services::AbsentGameServer {
 public:
  // Answers at once with the placeholder and keeps the callback until a test delivers it. A second
  // request for the same id replaces the first callback, but both show up in requests.
  Icon GetIcon(const std::string& id, std::function<void(Icon)> cb) override {
    requests.push_back(id);
    pending[id] = std::move(cb);
    return placeholder;
  }
  // Tickets count up from 1, so 0 is never handed out. The ticket is noted before the request goes
  // through GetIcon, which keeps one list of requests for both ways of asking.
  Icon SubscribeIcon(const std::string& id, std::function<void(Icon)> cb,
                     IconTicket* ticket) override {
    *ticket = ++lastTicket;
    tickets[*ticket] = id;
    return GetIcon(id, std::move(cb));
  }
  // An unknown or already cancelled ticket does nothing. A known one is turned back into its id,
  // so cancelling it drops whatever callback is pending for that id, even one that a later ticket
  // put there.
  void CancelIconTicket(IconTicket ticket) override {
    const auto it = tickets.find(ticket);
    if (it == tickets.end()) return;
    CancelIcon(it->second);
    tickets.erase(it);
  }
  void CancelIcon(const std::string& id) override {
    // With the hook off, a cancel is neither recorded nor carried out. The callback stays pending,
    // which lets a test deliver an icon the card no longer wants.
    if (!cancelHooked) return;
    cancels.push_back(id);
    pending.erase(id);
  }
  void AddBugLog(const std::string& line) override { bugLog.push_back(line); }
  services::Account OwnAccount() const override { return own; }

  Icon placeholder;
  bool cancelHooked = true;
  services::Account own;
  std::vector<std::string> requests, cancels, bugLog;
  std::map<std::string, std::function<void(Icon)>> pending;
  std::map<IconTicket, std::string> tickets;
  IconTicket lastTicket = 0;
};

// Installs the fake server for the length of one test. The reference members are short names for
// the server's own containers, so server must stay declared before them.
class PlayerViewTest : public UiFixture {
 protected:
  PlayerViewTest() {
    server.placeholder = placeholder;
    services::Services::Install(&server);
  }
  ~PlayerViewTest() override {
    // The destructor body runs before the members are destroyed, so the installed pointer is
    // cleared while server still exists.
    services::Services::Install(static_cast<services::GameServer*>(nullptr));
  }
  // Plays the part of a finished download. The callback is taken out of the map before it is
  // called, so it may ask for the same id again without upsetting the iterator. An id with nothing
  // pending is skipped silently.
  void Deliver(const std::string& id, Icon icon) {
    auto it = pending.find(id);
    if (it == pending.end()) return;
    auto cb = std::move(it->second);
    pending.erase(it);
    cb(std::move(icon));
  }
  // Each call makes a new texture, so comparing pointers is enough to tell the placeholder from a
  // fetched icon.
  static Icon MakeIcon() { return std::make_shared<engine::Texture>(4, 4, 0xFFFF0000); }

  Icon placeholder = MakeIcon();
  FakeGameServer server;
  std::vector<std::string>& requests = server.requests;
  std::vector<std::string>& cancels = server.cancels;
  std::vector<std::string>& bugLog = server.bugLog;
  std::map<std::string, std::function<void(Icon)>>& pending = server.pending;
};

TEST_F(PlayerViewTest, FilledWhileActiveShowsNameAndLoadsTheIconAtOnce) {
  auto* card = CreateTemplate::Create<PlayerView>("PlayerView");
  Frames(1);
  card->SetPlayer("42", "たろう", "123456789");
  EXPECT_EQ(card->nameLabel->text(), "たろう");
  EXPECT_EQ(card->friendIdLabel->text(), "123 456 789");
  // No frame runs between SetPlayer and this check: an active, started card sends its request
  // inside the call.
  EXPECT_EQ(requests, std::vector<std::string>{"42"});
  EXPECT_EQ(card->icon->texture(), placeholder);
  auto fetched = MakeIcon();
  Deliver("42", fetched);
  EXPECT_EQ(card->icon->texture(), fetched);
}

// The card is switched off before its first frame, so filling it only stores the player. The
// request goes out once the card is active and a frame has run.
TEST_F(PlayerViewTest, FilledBeforeItWasEverActiveLoadsWhenItFirstBecomesActive) {
  auto* card = CreateTemplate::Create<PlayerView>("PlayerView");
  card->object().SetActive(false);
  card->SetPlayer("7", "はなこ", "");
  EXPECT_TRUE(requests.empty());
  card->object().SetActive(true);
  Frames(1);
  EXPECT_EQ(requests, std::vector<std::string>{"7"});
}

// Unlike a card that was never active, this one has already started. Its postponed request is
// therefore expected directly from SetActive(true), with no frame in between.
TEST_F(PlayerViewTest, StartedCardRefilledWhileInactiveLoadsOnReactivation) {
  auto* card = CreateTemplate::Create<PlayerView>("PlayerView");
  Frames(1);
  card->SetPlayer("1", "a", "");
  card->object().SetActive(false);
  card->SetPlayer("2", "b", "");
  EXPECT_EQ(requests.size(), 1u);
  card->object().SetActive(true);
  EXPECT_EQ(requests, (std::vector<std::string>{"1", "2"}));
}

// Two separate guards are tested: cancelling the old request, and ignoring a delivery whose player
// is no longer the one on the card.
TEST_F(PlayerViewTest, RecycledRowNeverReceivesThePreviousPlayersIcon) {
  auto* card = CreateTemplate::Create<PlayerView>("PlayerView");
  Frames(1);
  card->SetPlayer("1", "a", "");
  card->CancelLoadIcon();
  card->SetPlayer("2", "b", "");
  EXPECT_EQ(cancels, std::vector<std::string>{"1"});
  Deliver("1", MakeIcon());  // cancelled: nothing pending
  EXPECT_EQ(card->icon->texture(), placeholder);

  // A delivery that was not cancelled but comes after the row moved on is dropped too.
  server.cancelHooked = false;
  // The request for "2" is still pending here because the hook is off. The card now shows "3", so
  // calling the callback kept for "2" must leave the placeholder in place.
  card->SetPlayer("3", "c", "");
  auto stale = pending.at("2");
  stale(MakeIcon());
  EXPECT_EQ(card->icon->texture(), placeholder);
}

// Deliver may find the request already cancelled or still pending. The test holds either way,
// because it only asks that no exception reaches the log.
TEST_F(PlayerViewTest, LateDeliveryToADestroyedCardIsIgnored) {
  auto* card = CreateTemplate::Create<PlayerView>("PlayerView");
  Frames(1);
  card->SetPlayer("5", "e", "");
  engine::Object::Destroy(&card->object());
  Frames(1);
  Deliver("5", MakeIcon());
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

TEST_F(PlayerViewTest, AutoSetOwnShowsTheOwnAccountWhenItStarts) {
  server.own = services::Account{"99", "自分", "987654321"};
  auto* card = CreateTemplate::Create<PlayerView>("PlayerView");
  // The flag has to be set before the first frame, since the card looks at it when it starts.
  card->autoSetOwn = true;
  Frames(1);
  EXPECT_EQ(card->uniqueId(), "99");
  EXPECT_EQ(card->friendIdLabel->text(), "987 654 321");
  EXPECT_EQ(requests, std::vector<std::string>{"99"});
}

// The same rank means a different place at different table sizes: DAIHINMIN is last, so 2, 3 or 4
// here, and HINMIN is third of four but fourth of five.
TEST_F(PlayerViewTest, RankNumbersByTableSize) {
  struct Case {
    Rank rank;
    int players, position;
  };
  const Case cases[] = {
      {Rank::DAIFUGO, 2, 1},   {Rank::DAIHINMIN, 2, 2}, {Rank::HEIMIN, 3, 2},
      {Rank::DAIHINMIN, 3, 3}, {Rank::FUGO, 4, 2},      {Rank::HINMIN, 4, 3},
      {Rank::DAIHINMIN, 4, 4}, {Rank::HINMIN, 5, 4},    {Rank::DAIFUGO, 5, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RankMedalView::GetRankNumber(c.rank, c.players), c.position) << c.players;
  EXPECT_TRUE(bugLog.empty());
  // HEIMIN does not belong to a table of four. The call still returns 3 rather than throwing, and
  // reports the odd pair in the bug log, which was empty until now.
  EXPECT_EQ(RankMedalView::GetRankNumber(Rank::HEIMIN, 4), 3);
  EXPECT_EQ(bugLog, std::vector<std::string>{"GetRankNumber playerNum=4,_rank=HEIMIN"});
}

// One medal goes through all the steps in turn, so each step also shows that the sprite, number
// and right-hand medal left by the step before are replaced.
TEST_F(PlayerViewTest, MedalsForTheTopRanksTheLowerRanksAndThePreviousRound) {
  auto* row = CreateTemplate::Create<PlayerViewResult>("PlayerViewResult");
  auto* medal = row->object().GetComponent<RankMedalView>();
  ASSERT_NE(medal, nullptr);
  auto shown = [](const auto& ref) { return ref->object().activeSelf(); };

  medal->SetRank(Rank::DAIFUGO, 4);
  EXPECT_TRUE(medal->medalRoot->activeSelf());
  EXPECT_EQ(medal->medalSprite->spriteName(), "gold_medal");
  EXPECT_FALSE(shown(medal->medalNumber));
  EXPECT_EQ(medal->medalRight->spriteName(), "add_gold_medal");

  // HEIMIN at a table of five is third place, hence bronze with the digit 3. First place above has
  // no digit at all.
  medal->SetRank(Rank::HEIMIN, 5);
  EXPECT_EQ(medal->medalSprite->spriteName(), "bronze_medal");
  EXPECT_TRUE(shown(medal->medalNumber));
  EXPECT_EQ(medal->medalNumber->text(), "3");
  EXPECT_EQ(medal->medalNumber->bitmapFont(), medal->fontBronze);
  EXPECT_TRUE(shown(medal->medalRight));

  medal->SetRank(Rank::DAIHINMIN, 4);
  EXPECT_EQ(medal->medalSprite->spriteName(), "lower_rank_medal");
  EXPECT_EQ(medal->medalNumber->text(), "4");
  EXPECT_FALSE(shown(medal->medalRight));

  // Second of four would be silver through SetRank. The previous-round form uses the iron medal
  // and grey digits instead, and hides the right-hand medal.
  medal->SetRankZenkai(Rank::FUGO, 4);
  EXPECT_EQ(medal->medalSprite->spriteName(), "iron_medal");
  EXPECT_EQ(medal->medalNumber->text(), "2");
  EXPECT_EQ(medal->medalNumber->bitmapFont(), medal->fontGray);
  EXPECT_FALSE(shown(medal->medalRight));

  // NONE hides the root and returns the rest untouched, so the sprite is still the one from the
  // step above. A number that is not an accepted rank throws instead.
  medal->SetRank(Rank::NONE, 4);
  EXPECT_FALSE(medal->medalRoot->activeSelf());
  EXPECT_EQ(medal->medalSprite->spriteName(), "iron_medal") << "nothing else changes";
  EXPECT_THROW(medal->SetRank(static_cast<Rank>(5), 4), std::invalid_argument);
  EXPECT_NE(medal->fontBronze, nullptr) << "the project's digit font";
}

struct RoundPlayer {  // the shape of a round record's player
  int uniqueId;
  std::string name;
  Rank rank;
  int pointOfRank, pointOfBonus, pointOfRound, pointOfGame;
};

// The round text is built from pointOfRank 2 and pointOfBonus 1, not from their sum in
// pointOfRound. The total is pointOfGame and has no plus sign. The integer id becomes text before
// it is used for the icon request.
TEST_F(PlayerViewTest, ResultRowShowsRankScoresAndTotal) {
  auto* row = CreateTemplate::Create<PlayerViewResult>("PlayerViewResult");
  Frames(1);
  row->SetPlayerInfo(RoundPlayer{314, "じろう", Rank::FUGO, 2, 1, 3, 12}, 4);
  EXPECT_EQ(row->uniqueId(), "314");
  EXPECT_EQ(row->nameLabel->text(), "じろう");
  EXPECT_EQ(row->rankSp->spriteName(), "logo_fugo");
  EXPECT_EQ(row->scoreRound->text(), "+2p+1p");
  EXPECT_EQ(row->scoreTotal->text(), "12p");
  EXPECT_EQ(row->object().GetComponent<RankMedalView>()->medalSprite->spriteName(), "silver_medal");
  EXPECT_EQ(requests, std::vector<std::string>{"314"});
}

}  // namespace
}  // namespace daifugo::testing
