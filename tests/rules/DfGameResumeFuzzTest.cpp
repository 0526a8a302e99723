// Random, damaged and cut-short replay bytes: the log's readers end in a value or a DataError
// and initOnResume in an engine or a DfGameResumeError, never in a crash, a hang or a huge
// allocation (run under the sanitizer build too). An engine that accepted damaged bytes must
// play on like any other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "ResumeTestSupport.h"
#include "rules/DataError.h"
#include "rules/DfGame.h"
#include "rules/DfGameResumeError.h"
#include "rules/DfGameResumeManager.h"
#include "rules/DfPlayer.h"

namespace daifugo {
namespace {

using test::Bytes;
using test::TestRandom;

Bytes RandomBytes(TestRandom& rnd, int maxLength) {
  Bytes bytes(static_cast<size_t>(rnd.Next(maxLength + 1)));
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(rnd.Next(256));
  return bytes;
}

// Whole-round logs of a few tables, with every option on in one of them.
std::vector<Bytes> SampleLogs() {
  std::vector<Bytes> logs;
  uint64_t seed = 77;
  for (const DfRule& base : {DfRule(), test::RuleMatrix(0).back().rule}) {
    for (int playerNum = 2; playerNum <= 5; ++playerNum) {
      DfRule rule = base;
      rule.playerNum = playerNum;
      DfGame game;
      test::RandomListener listener(++seed, 10);
      listener.game = &game;
      game.init(rule, &listener);
      for (int rounds = 0, steps = 0; rounds < 2 && steps < 40000; ++steps) {
        if (game.process() != DfGame::Phase::END_ROUND) continue;
        logs.push_back(game.CreateResumeData());
        ++rounds;
        game.init(rule, &listener);
      }
    }
  }
  return logs;
}

// Resumes from the bytes; an accepted log must give an engine that plays on. Returns
// whether the bytes were accepted.
bool ResumeAndPlayOn(const Bytes& bytes, uint64_t seed) {
  DfGame game;
  test::RandomListener listener(seed);
  listener.game = &game;
  bool isResume = false;
  try {
    game.initOnResume(&listener, bytes, isResume);
  } catch (const DfGameResumeError& e) {
    EXPECT_TRUE(e.cause());
    return false;
  }
  for (int i = 0; i < 400; ++i) {
    EXPECT_NO_THROW(game.process()) << "after an accepted log of " << bytes.size() << " bytes";
  }
  return true;
}

TEST(DfGameResumeFuzzTest, RandomBytesNeverCrash) {
  TestRandom rnd(1);
  for (int i = 0; i < 1500; ++i) {
    ResumeAndPlayOn(RandomBytes(rnd, 120), rnd.NextU64());
    if (HasFailure()) return;
  }
}

TEST(DfGameResumeFuzzTest, ValidHeadersWithRandomRecordsNeverCrash) {
  TestRandom rnd(2);
  const std::vector<Bytes> logs = SampleLogs();
  int accepted = 0;
  for (int i = 0; i < 1500; ++i) {
    const Bytes& log = logs[static_cast<size_t>(rnd.Next(static_cast<int>(logs.size())))];
    // The header ends where the first decision starts; cutting inside it is fine too.
    Bytes bytes = test::Prefix(log, static_cast<size_t>(rnd.Next(static_cast<int>(log.size()))));
    const Bytes tail = RandomBytes(rnd, 60);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    accepted += ResumeAndPlayOn(bytes, rnd.NextU64()) ? 1 : 0;
    if (HasFailure()) return;
  }
  EXPECT_GT(accepted, 0);
}

TEST(DfGameResumeFuzzTest, DamagedAndCutShortLogsNeverCrash) {
  TestRandom rnd(3);
  const std::vector<Bytes> logs = SampleLogs();
  int accepted = 0;
  for (int i = 0; i < 2000; ++i) {
    Bytes bytes = logs[static_cast<size_t>(rnd.Next(static_cast<int>(logs.size())))];
    const int edits = 1 + rnd.Next(3);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      const size_t at = static_cast<size_t>(rnd.Next(static_cast<int>(bytes.size())));
      switch (rnd.Next(4)) {
        case 0:
          bytes[at] = static_cast<uint8_t>(rnd.Next(256));
          break;
        case 1:
          bytes[at] ^= static_cast<uint8_t>(1 << rnd.Next(8));
          break;
        case 2:
          bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        default:
          bytes.resize(at);
          break;
      }
    }
    accepted += ResumeAndPlayOn(bytes, rnd.NextU64()) ? 1 : 0;
    if (HasFailure()) return;
  }
  EXPECT_GT(accepted, 0);
}

TEST(DfGameResumeFuzzTest, ReadersEndInAValueOrADataError) {
  TestRandom rnd(4);
  DfPlayer seat(0);
  seat.AddHand(DfCard::GetCards("S03,H05,D09,JK1"));
  for (int i = 0; i < 3000; ++i) {
    DfGameResumeManager log;
    log.setResumeData(RandomBytes(rnd, 40));
    try {
      switch (i % 5) {
        case 0: {
          DfRule rule;
          int32_t seed = 0, round = 0, actionId = 0;
          test::CardList history;
          log.ReadInit(rule, seed, round, actionId, history);
          break;
        }
        case 1: {
          DfGameResumeManager::Seats seats;
          DfGameResumeManager::RankTable ranks;
          log.ReadPlayers(seats, ranks);
          for (const auto& [rank, player] : ranks) EXPECT_EQ(player->rank, rank);
          break;
        }
        case 2: {
          DfMeld meld;
          bool doKakumei = false;
          const int action = log.ReadGetAction(meld, doKakumei);
          EXPECT_TRUE(action == 1 || action == 2);
          break;
        }
        case 3:
          while (!log.isEnd()) log.ReplayGetCards(seat, 2, true);
          break;
        default:
          log.ReadGetCards(rnd.Next(100) - 10);
          break;
      }
    } catch (const DataError&) {
    }
  }
}

}  // namespace
}  // namespace daifugo
