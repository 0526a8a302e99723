// Reading the replay log back: header-only logs, the resume error, the exchange buffer, the
// late joiner in a running exchange, the form version of a rebuilt header, and a table of
// damaged logs that must each fail with the resume error and a named cause.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "ResumeTestSupport.h"
#include "TestBytes.h"
#include "rules/Base64.h"
#include "rules/BinaryWriter.h"
#include "rules/DataError.h"
#include "rules/DfGame.h"
#include "rules/DfGameResumeError.h"
#include "rules/DfGameResumeManager.h"

namespace daifugo {
namespace {

using test::Bytes;
using test::DescribeState;
using test::Resumed;
using Rank = DfGame::Rank;

Bytes Int32(int32_t value) {
  BinaryWriter w;
  w.WriteInt32(value);
  return w.bytes();
}

void Append(Bytes& bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

// An engine played by the random listener, stopped right after the init of round `round`.
struct Table {
  DfGame game;
  test::RandomListener listener;
  Table(DfRule rule, int playerNum, uint64_t seed, int round) : listener(seed) {
    listener.game = &game;
    rule.playerNum = playerNum;
    game.init(rule, &listener);
    for (int finished = 1; finished < round;) {
      if (game.process() == DfGame::Phase::END_ROUND) {
        ++finished;
        game.init(rule, &listener);
      }
    }
  }
  // Steps until the log has grown by a record (or `limit` steps).
  void StepToNextRecord(int limit = 100) {
    const size_t size = game.CreateResumeData().size();
    for (int i = 0; i < limit && game.CreateResumeData().size() == size; ++i) game.process();
  }
};

// Runs the resume and returns the cause's message; "" when the bytes were accepted.
std::string ResumeFailure(const Bytes& bytes) {
  try {
    Resumed r(bytes);
  } catch (const DfGameResumeError& e) {
    return e.causeMessage().empty() ? "(no cause)" : e.causeMessage();
  }
  return "";
}

TEST(DfGameResumeTest, HeaderOnlyLogOfRoundOneStartsTheGame) {
  Table table(DfRule(), 4, 3, 1);
  const Bytes header = table.game.CreateResumeData();
  Resumed r(header);
  EXPECT_FALSE(r.isResume);
  EXPECT_EQ(r.game.roundCount, 0);
  EXPECT_EQ(r.game.phaseStack, std::vector<DfGame::Phase>{DfGame::Phase::START_GAME});
  EXPECT_EQ(DescribeState(r.game), DescribeState(table.game));
  EXPECT_EQ(r.game.CreateResumeData(), header);
}

TEST(DfGameResumeTest, HeaderOnlyLogOfRoundThreeRepeatsTheSetUp) {
  DfRule rule;
  rule.sekiGae = DfRule::EnumSekiGae::Random;
  rule.blindCard = DfRule::EnumBlindCard::ON;
  Table table(rule, 5, 11, 3);
  const Bytes header = table.game.CreateResumeData();
  Resumed r(header);
  EXPECT_FALSE(r.isResume);
  EXPECT_EQ(r.game.roundCount, 2);
  EXPECT_EQ(r.game.phaseStack, std::vector<DfGame::Phase>{DfGame::Phase::INIT_ROUND});
  ASSERT_EQ(r.game.players.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(r.game.players[i]->id, table.game.players[i]->id);
    EXPECT_EQ(r.game.players[i]->rank, table.game.players[i]->rank);
  }
  table.game.process();
  EXPECT_EQ(r.game.process(), DfGame::Phase::INIT_ROUND);
  EXPECT_EQ(r.game.roundCount, 3);
  EXPECT_FALSE(r.game.cardsBlind.empty());
  EXPECT_EQ(DescribeState(r.game), DescribeState(table.game));
}

TEST(DfGameResumeTest, ReplayedEventsAreNotRaisedAndTheListenerTakesOver) {
  Table table(DfRule(), 4, 5, 1);
  for (int i = 0; i < 6; ++i) table.StepToNextRecord();
  test::ScriptedListener after;
  DfGame game;
  bool isResume = false;
  game.initOnResume(&after, table.game.CreateResumeData(), isResume);
  EXPECT_TRUE(isResume);
  EXPECT_TRUE(after.events.empty());
  EXPECT_EQ(game.listener, &after);
  EXPECT_TRUE(game.resumeManager.isEnd());
  game.process();
  EXPECT_FALSE(after.events.empty());
}

TEST(DfGameResumeTest, FailureCarriesTheBytesAndTheCause) {
  Table table(DfRule(), 4, 5, 1);
  Bytes bytes = table.game.CreateResumeData();
  bytes.push_back(2);  // a meld record that ends after its action byte
  test::ScriptedListener after;
  DfGame game;
  bool isResume = false;
  try {
    game.initOnResume(&after, bytes, isResume);
    FAIL() << "a log cut short was accepted";
  } catch (const DfGameResumeError& e) {
    Bytes reported = Int32(static_cast<int32_t>(bytes.size()));
    Append(reported, bytes);
    EXPECT_EQ(std::string(e.what()), "resumeDataStr=" + Base64::Encode(reported));
    EXPECT_EQ(e.causeMessage(), DataError::EndOfData().what());
  }
  EXPECT_EQ(game.listener, nullptr);
}

TEST(DfGameResumeTest, ExchangeChoicesGoToTheSeatTheyFit) {
  DfPlayer seat1(1);
  DfPlayer seat3(3);
  seat1.AddHand(DfCard::GetCards("S03,H05,D09"));
  seat3.AddHand(DfCard::GetCards("C04,C07,S02"));
  BinaryWriter w;
  DfCard::WriteList(w, DfCard::GetCards("C07,S02"));  // seat 3's choice, recorded first
  DfCard::WriteList(w, DfCard::GetCards("S03,D09"));
  DfGameResumeManager log;
  log.setResumeData(w.bytes());
  // Seat 1 asks first: seat 3's list is kept aside and seat 1's is read on and handed out.
  EXPECT_EQ(log.ReplayGetCards(seat1, 2, true), DfCard::GetCards("S03,D09"));
  EXPECT_TRUE(log.isEnd());
  EXPECT_THROW(log.CheckNoChoiceLeft(), DataError);
  EXPECT_EQ(log.ReplayGetCards(seat3, 2, true), DfCard::GetCards("C07,S02"));
  EXPECT_NO_THROW(log.CheckNoChoiceLeft());
  EXPECT_EQ(log.ReplayGetCards(seat3, 2, true), std::nullopt);
}

TEST(DfGameResumeTest, SpecialRuleCardsAreReturnedAsRead) {
  DfPlayer seat(0);
  seat.AddHand(DfCard::GetCards("S03"));
  BinaryWriter w;
  DfCard::WriteList(w, DfCard::GetCards("H12,D05"));
  DfGameResumeManager log;
  log.setResumeData(w.bytes());
  EXPECT_EQ(log.ReplayGetCards(seat, 1, false), DfCard::GetCards("H12,D05"));
  EXPECT_EQ(log.ReplayGetCards(seat, 1, false), std::nullopt);
  log.DisposeR();
  DfMeld meld;
  bool doKakumei = false;
  EXPECT_THROW(log.ReadGetAction(meld, doKakumei), DataError);  // nothing left to read
}

// Answers the exchange only for the ranks allowed so far, with the first cards of the hand.
class ExchangeScript : public test::ScriptedListener {
 public:
  std::set<Rank> allowed;
  std::vector<Rank> asked;
  explicit ExchangeScript(DfGame& engine) {
    game = &engine;
    cards = [this](DfPlayer& player, int num,
                   DfGame::GetCardsType) -> std::optional<test::CardList> {
      const Rank rank = game->getRankZenkai(&player);
      asked.push_back(rank);
      if (!allowed.count(rank)) return std::nullopt;
      return test::CardList(player.hand.begin(), player.hand.begin() + num);
    };
  }
};

TEST(DfGameResumeTest, LateJoinerInARunningExchangeGetsEveryRecordedChoice) {
  DfRule rule;
  rule.chooseDaihinmin = true;
  Table table(rule, 4, 21, 1);
  while (table.game.process() != DfGame::Phase::END_ROUND) {
  }
  DfGame& writer = table.game;
  ExchangeScript master(writer);
  writer.init(writer.rule, &master);
  while (writer.phaseStack.back() != DfGame::Phase::SWAP_DOUJI) writer.process();
  // The second seat answers first, the top seat one step later; the lower ranks still think.
  master.allowed = {Rank::FUGO};
  writer.process();
  master.allowed = {Rank::FUGO, Rank::DAIFUGO};
  writer.process();
  const Bytes bytes = writer.CreateResumeData();

  DfGame joiner;
  ExchangeScript joinerScript(joiner);
  bool isResume = false;
  joiner.initOnResume(&joinerScript, bytes, isResume);
  EXPECT_TRUE(isResume);
  EXPECT_EQ(DescribeState(joiner), DescribeState(writer));

  master.allowed =
      joinerScript.allowed = {Rank::DAIFUGO, Rank::FUGO, Rank::HINMIN, Rank::DAIHINMIN};
  joinerScript.asked.clear();
  writer.process();
  joiner.process();
  // The joiner is never asked for a choice the master has already applied.
  EXPECT_EQ(joinerScript.asked, (std::vector<Rank>{Rank::HINMIN, Rank::DAIHINMIN}));
  EXPECT_EQ(writer.phaseStack.back(), DfGame::Phase::START_ROUND);
  EXPECT_EQ(DescribeState(joiner), DescribeState(writer));
}

TEST(DfGameResumeTest, RebuiltHeaderKeepsTheFormVersionItRead) {
  DfRule rule;
  rule.shuffle = DfRule::EnumShuffle::Random;
  DfGame oldForm;
  oldForm.ruleFormOptions.bwChooseShuffle = true;
  oldForm.init(rule, 9);
  const Bytes v5 = oldForm.CreateResumeData();
  Resumed fromV5(v5);
  EXPECT_EQ(fromV5.game.CreateResumeData(), v5);
  EXPECT_EQ(fromV5.game.rule.shuffle, DfRule::EnumShuffle::Reality);

  // Forms of the read-only versions come back byte for byte as well.
  for (int version : {2, 3, 4}) {
    BinaryWriter form;
    form.WriteString(std::to_string(version));
    DfRule().WriteSub(form, version);
    Bytes header = form.bytes();
    Append(header, Int32(-3));
    Append(header, Int32(0));
    Append(header, Int32(0));
    header.push_back(0);
    Resumed r(header);
    EXPECT_EQ(r.game.CreateResumeData(), header) << "version " << version;
    BinaryReader reader(form.bytes());
    EXPECT_EQ(r.game.rule, DfRule(reader)) << "version " << version;
  }
}

// ---- damaged logs ----

struct Damage {
  const char* name;
  std::function<Bytes()> make;
  std::string cause;  // a part of the cause's message
};

// A round-2 header of a 4-seat table, and where its seat block starts.
struct LaterHeader {
  Bytes bytes;
  size_t seats;
  LaterHeader() {
    Table table(DfRule(), 4, 8, 2);
    bytes = table.game.CreateResumeData();
    seats = bytes.size() - (1 + 4 + 2 * 4);
  }
};

// A round-1 log with its first record (a meld), where the record starts, and a card of a seat
// that did not lay it.
struct FirstMeld {
  Bytes bytes;
  size_t record;
  int otherCard;
  FirstMeld() {
    Table table(DfRule(), 4, 8, 1);
    record = table.game.CreateResumeData().size();
    table.StepToNextRecord();
    bytes = table.game.CreateResumeData();
    const DfPlayer* layer = table.game.playerLastMeld;
    const DfPlayer* other = table.game.players[0].get() == layer ? table.game.players[1].get()
                                                                 : table.game.players[0].get();
    otherCard = other->hand.front()->id;
  }
};

Bytes RoundOneHeader(const Bytes& history) {
  BinaryWriter form;
  DfRule().Write(form);
  Bytes bytes = form.bytes();
  Append(bytes, Int32(1));
  Append(bytes, Int32(0));
  Append(bytes, Int32(0));
  Append(bytes, history);
  return bytes;
}

std::vector<Damage> Damages(const LaterHeader& later, const FirstMeld& first) {
  const size_t s = later.seats;
  auto with = [](Bytes bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
  };
  const size_t roundAt = first.record - 1 - 8;  // round-1 history is empty: one count byte
  return {
      {"unknown rule version", [] { return test::Hex("01 37 00"); }, "unknown version=7"},
      {"rule form cut short", [] { return test::Hex("01 36 0C 3C AB"); }, ""},
      {"negative round counter",
       [=] {
         Bytes b = first.bytes;
         b[roundAt] = b[roundAt + 1] = b[roundAt + 2] = b[roundAt + 3] = 0xFF;
         return b;
       },
       "roundCount=-1"},
      {"negative decision counter",
       [=] {
         Bytes b = first.bytes;
         for (size_t i = 4; i < 8; ++i) b[roundAt + i] = 0xFF;
         return b;
       },
       "actionId=-1"},
      {"history repeats a card", [] { return RoundOneHeader(test::Hex("02 00 00")); }, "repeats"},
      {"history card out of range", [] { return RoundOneHeader(test::Hex("01 36")); },
       "card id=54"},
      {"history holds no card", [] { return RoundOneHeader(test::Hex("01 FF")); }, "no card"},
      {"history cut short", [] { return RoundOneHeader(test::Hex("03 00 01")); }, "end of"},
      {"one seat", [=] { return with(later.bytes, s, 1); }, "seat count=1"},
      {"six seats", [=] { return with(later.bytes, s, 6); }, "seat count=6"},
      {"seat id twice", [=] { return with(later.bytes, s + 2, later.bytes[s + 1]); }, "seat id="},
      {"seat id beyond the table", [=] { return with(later.bytes, s + 1, 4); }, "seat id=4"},
      {"rank not in use", [=] { return with(later.bytes, s + 5, 2); }, "rank=HEIMIN"},
      {"rank NONE", [=] { return with(later.bytes, s + 5, 0xFF); }, "rank=NONE"},
      {"rank twice", [=] { return with(later.bytes, s + 7, later.bytes[s + 5]); }, "rank="},
      {"rank of no seat", [=] { return with(later.bytes, s + 6, 7); }, "rank seat id=7"},
      {"seat ranked twice", [=] { return with(later.bytes, s + 8, later.bytes[s + 6]); },
       "rank seat id="},
      {"seat block cut short", [=] { return test::Prefix(later.bytes, later.bytes.size() - 1); },
       "end of"},
      {"seats differ from the rule",
       [=] {
         Bytes b = test::Prefix(later.bytes, s);
         Append(b, test::Hex("03 00 01 02 00 00 02 01 04 02"));
         return b;
       },
       "playerNum=4,players=3"},
      {"action thinking", [=] { return with(first.bytes, first.record, 0); }, "action=0"},
      {"action beyond meld", [=] { return with(first.bytes, first.record, 3); }, "action=3"},
      {"revolution flag 2", [=] { return with(first.bytes, first.bytes.size() - 1, 2); },
       "kakumei flag=2"},
      {"meld type 5", [=] { return with(first.bytes, first.record + 1, 5); }, "meld type=5"},
      {"meld of another seat's card",
       [=] { return with(first.bytes, first.record + 3, static_cast<uint8_t>(first.otherCard)); },
       "meld not in hand"},
      {"meld cut short", [=] { return test::Prefix(first.bytes, first.bytes.size() - 1); },
       "end of"},
      {"passes that never end",
       [=] {
         Bytes b = test::Prefix(first.bytes, first.record);
         b.insert(b.end(), 20000, 1);
         return b;
       },
       "skip loopCnt=10002"},
  };
}

TEST(DfGameResumeTest, DamagedLogsFailWithTheResumeErrorAndTheirCause) {
  const LaterHeader later;
  const FirstMeld first;
  for (const Damage& damage : Damages(later, first)) {
    const std::string failure = ResumeFailure(damage.make());
    ASSERT_FALSE(failure.empty()) << damage.name << ": accepted";
    std::string lower = failure;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(failure.find(damage.cause) != std::string::npos ||
                lower.find(damage.cause) != std::string::npos)
        << damage.name << ": " << failure;
  }
}

TEST(DfGameResumeTest, AnExchangeChoiceThatFitsNoSeatIsNotDropped) {
  Table table(DfRule(), 4, 31, 2);
  DfGame& writer = table.game;
  const size_t firstList = writer.CreateResumeData().size();
  writer.process();  // the deal
  const DfPlayer* bottom = writer.PlayerOfRank(writer.playersRankZenkai, Rank::DAIHINMIN);
  const DfCard* neverHeld = bottom->hand.front();  // the bottom seat never gives its weakest
  while (writer.phaseStack.back() != DfGame::Phase::START_ROUND) writer.process();
  // The top seat's two cards are the first list after the header; the log ends after the
  // exchange, so a list that fits no seat can only be left over.
  Bytes bytes = writer.CreateResumeData();
  ASSERT_EQ(bytes[firstList], 2);
  bytes[firstList + 2] = static_cast<uint8_t>(neverHeld->id);
  const std::string failure = ResumeFailure(bytes);
  EXPECT_NE(failure.find("fits no seat"), std::string::npos) << failure;
}

}  // namespace
}  // namespace daifugo
