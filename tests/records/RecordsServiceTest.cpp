// The records as the lower subsystems reach them: round records passed on as bytes, the
// history's answers, and safe answers while no app runs.
#include <gtest/gtest.h>

#include "HistoryFixture.h"
#include "records/RecordsService.h"
#include "rules/DataError.h"

namespace daifugo {
namespace {

using testing::FakeMember;

class RecordsServiceTest : public testing::HistoryFixture {
 protected:
  RecordsService records_;
};

TEST_F(RecordsServiceTest, ARoundSentAsBytesIsStoredOnTheOtherClient) {
  std::vector<FakeMember> members = {{1, 0, "a"}, {2, 1, "b"}};
  records_.InitGame("room");
  records_.CreatePlayData(testing::Pointers(members));
  const auto game = testing::FinishedGame({DfGameRank::DAIFUGO, DfGameRank::DAIHINMIN}, {}, 4);
  records_.FinishPlayData(*game);
  ASSERT_EQ(records_.PlayDatas().size(), 1u);
  const std::vector<std::uint8_t> bytes = records_.PlayDataBytes(*records_.PlayDatas()[0]);
  ASSERT_FALSE(bytes.empty());
  const PlayData sent = history().playDatas[0];

  history().playDatas.clear();
  records_.AddPlayDataBytes(bytes, true);
  ASSERT_EQ(history().playDatas.size(), 1u);
  EXPECT_EQ(history().playDatas[0], sent);
  EXPECT_EQ(records_.GetPlayDataLast(2), records_.PlayDatas()[0]);

  // Damaged bytes are dropped, the stored rounds stay.
  records_.AddPlayDataBytes(std::span(bytes).first(bytes.size() - 2), true);
  std::vector<std::uint8_t> badMode = bytes;
  badMode[0] = 200;
  records_.AddPlayDataBytes(badMode, true);
  EXPECT_EQ(history().playDatas, std::vector<PlayData>{sent});

  // Read from the front of longer bytes, then added as the master's round.
  std::vector<std::uint8_t> longer = bytes;
  longer.push_back(0xAB);
  std::size_t used = 0;
  const auto read = records_.ReadPlayData(longer, used);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(used, bytes.size());
  history().playDatas.clear();
  records_.AddPlayData(*read, true);
  EXPECT_EQ(history().playDatas, std::vector<PlayData>{sent});
  EXPECT_THROW(records_.ReadPlayData(badMode, used), DataError);
  EXPECT_TRUE(records_.HasResumeData());
  EXPECT_EQ(records_.GameId(), "room");
  EXPECT_TRUE(records_.CheckSameRoomId("room"));
  records_.ClearResumeData();
  EXPECT_FALSE(records_.HasResumeData());
}

TEST(RecordsServiceWithoutAppTest, AnswersSafelyWhileNoAppRuns) {
  RecordsService records;
  records.InitGame("room");
  records.AddReportResult("free_total", 3);
  EXPECT_EQ(records.GameId(), "");
  EXPECT_FALSE(records.HasResumeData());
  EXPECT_EQ(records.PlayDataCurrent(), nullptr);
  EXPECT_TRUE(records.PlayDatas().empty());
  EXPECT_TRUE(records.Masters().empty());
  EXPECT_FALSE(records.IsEventRule("x"));
  EXPECT_TRUE(records.SendGameReport().isDone());
}

}  // namespace
}  // namespace daifugo
