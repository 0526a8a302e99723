// What a round owes the game server while the server is down: the ranking points and the
// game report are kept on disk, survive the end of the process, and are sent when the server
// answers again, each stored once even when it is sent twice.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ServerFixture.h"
#include "foundation/storage/SaveManager.h"
#include "records/ConnectorExecRanking.h"
#include "records/HistoryManager.h"
#include "records/LogManager.h"
#include "records/PendingUploads.h"
#include "records/RankingManager.h"
#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DataError.h"
#include "rules/RuleString.h"

namespace daifugo {
namespace {

using testing::FakeMember;

const std::string kRule = RuleString::Create(DfRule());

// One number the server's database answers, or -1.
std::int64_t Count(const std::filesystem::path& db, const char* sql) {
  sqlite3* handle = nullptr;
  std::int64_t value = -1;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &select, nullptr) == SQLITE_OK &&
        sqlite3_step(select) == SQLITE_ROW) {
      value = sqlite3_column_int64(select, 0);
    }
    sqlite3_finalize(select);
  }
  sqlite3_close(handle);
  return value;
}

class PendingUploadsTest : public testing::ServerFixture {
 protected:
  std::filesystem::path Db() const { return folder_.path() / "game.db"; }
  std::int64_t TotalScore() const {
    return Count(Db(),
                 "SELECT COALESCE(SUM(score), 0) FROM ranking_scores "
                 "WHERE ranking_id = 'free_total'");
  }
  std::int64_t Reports() const { return Count(Db(), "SELECT COUNT(*) FROM game_reports"); }

  // The process ends: its stores go, and the action log with them (it lives in memory).
  void EndProcess() {
    for (engine::Object* o :
         {&PendingUploads::instance()->object(), &HistoryManager::instance()->object()}) {
      engine::Object::Destroy(o);
    }
    driver_.RunUntil(
        [] {
          return PendingUploads::existing() == nullptr && HistoryManager::existing() == nullptr;
        },
        10);
    LogManager::instance().ClearLog();
  }

  // A round of the game "room-1" ended: the table's calls into the records.
  void EndRound() {
    const auto game = testing::FinishedGame({DfGameRank::DAIFUGO, DfGameRank::DAIHINMIN});
    std::vector<FakeMember> members = {{online_.userId, 0, "me"}};
    records_.AddStartRound(*game, testing::Pointers(members));
    records_.AddEndRound(*game, testing::Pointers(members));
  }
};

TEST_F(PendingUploadsTest, WhatARoundOwesADownServerIsSentOnceWhenItAnswersAgain) {
  SignIn("device-pending-1");
  online_.mode = services::LobbyMode::Zenkoku;
  HistoryManager::instance()->InitGame("room-1");
  HistoryManager::instance()->SetRule(DfRule());
  EndRound();
  // The report of the game being played waits on disk as a draft; nothing is sent yet.
  ASSERT_EQ(PendingUploads::instance()->uploads().size(), 1u);
  const std::string reportId = PendingUploads::instance()->uploads()[0].uploadId;
  EXPECT_TRUE(PendingUploads::instance()->IsLive(reportId));

  // The server goes down before the round's points are reported.
  server_.reset();
  bool credited = false;
  Finish(RankingManager::instance()->ReportScore(kRule, 4, [&] { credited = true; }));
  EXPECT_FALSE(credited);
  EXPECT_TRUE(ErrorController::loaded());  // the request fails as every request does
  ASSERT_EQ(PendingUploads::instance()->uploads().size(), 2u);

  // The process ends on the error scene; the next one finds both uploads on disk.
  EndProcess();
  ASSERT_EQ(PendingUploads::instance()->uploads().size(), 2u);
  EXPECT_FALSE(PendingUploads::instance()->IsLive(reportId));

  // The server is back with its database; the next start sends what is owed.
  server_ = std::make_unique<testing::GameServerProcess>(folder_.path(), config_);
  SignIn("device-pending-1");
  Finish(HistoryManager::instance()->SendGameReport());
  EXPECT_TRUE(PendingUploads::instance()->uploads().empty());
  EXPECT_EQ(TotalScore(), 4);
  EXPECT_EQ(Reports(), 1);
  EXPECT_EQ(Count(Db(), "SELECT round_cnt FROM game_reports"), 1);
  EXPECT_EQ(Count(Db(),
                  "SELECT COUNT(*) FROM game_reports WHERE game_id = 'room-1' AND "
                  "game_mode = 1 AND action LIKE 'ver1.1%,END,%'"),
            1);

  // An answer lost on its way back: the same uploads come again and are stored once.
  PendingUpload score = ConnectorExecRanking::Upload(kRule, 4);
  PendingUploads::instance()->Put(score);
  Finish(PendingUploads::instance()->Flush());
  PendingUploads::instance()->Put(score);
  Finish(PendingUploads::instance()->Flush());
  EXPECT_EQ(TotalScore(), 8);
  EXPECT_TRUE(PendingUploads::instance()->uploads().empty());
  EXPECT_FALSE(ErrorController::loaded());
}

TEST_F(PendingUploadsTest, TheGameBeingPlayedIsReportedWholeAndItsLogClearedOnce) {
  SignIn("device-pending-2");
  online_.mode = services::LobbyMode::Zenkoku;
  HistoryManager& history = *HistoryManager::instance();
  history.InitGame("room-2");
  EndRound();
  EndRound();
  LogManager::instance().AddLog("CHT", "after the last round");
  bool credited = false;
  Finish(RankingManager::instance()->ReportScore(kRule, 3, [&] { credited = true; }));
  EXPECT_TRUE(credited);
  // The draft is not sent while the game goes on.
  EXPECT_EQ(Reports(), 0);
  EXPECT_EQ(PendingUploads::instance()->uploads().size(), 1u);

  Finish(history.SendGameReport());
  EXPECT_FALSE(LogManager::instance().GetLog());
  EXPECT_TRUE(PendingUploads::instance()->uploads().empty());
  EXPECT_EQ(Reports(), 1);
  EXPECT_EQ(Count(Db(), "SELECT round_cnt FROM game_reports"), 2);
  EXPECT_EQ(Count(Db(),
                  "SELECT COUNT(*) FROM game_reports WHERE action LIKE "
                  "'%after the last round%'"),
            1);

  // A game left without a report (a new room joined) still sends its finished rounds.
  history.InitGame("room-3");
  EndRound();
  history.InitGame("room-4");
  Finish(history.SendGameReport());
  EXPECT_EQ(Count(Db(), "SELECT COUNT(*) FROM game_reports WHERE game_id = 'room-3'"), 1);
  EXPECT_EQ(TotalScore(), 3);
}

// A refusal is an answer: the upload goes (shown once on the error scene), and nothing later
// meets it again.
TEST_F(PendingUploadsTest, AnUploadTheServerRefusesIsDroppedAndLaterOnesStillGo) {
  SignIn("device-pending-3");
  bool credited = false;
  Finish(RankingManager::instance()->ReportScore(kRule, 99, [&] { credited = true; }));
  EXPECT_FALSE(credited);
  EXPECT_TRUE(ErrorController::loaded());
  EXPECT_TRUE(PendingUploads::instance()->uploads().empty());
  EXPECT_EQ(TotalScore(), 0);

  SignIn("device-pending-3");
  Finish(RankingManager::instance()->ReportScore(kRule, 2, [&] { credited = true; }));
  EXPECT_TRUE(credited);
  EXPECT_FALSE(ErrorController::loaded());
  EXPECT_EQ(TotalScore(), 2);
}

TEST(PendingUpload, ARecordReadsBackAsWrittenAndADamagedOneIsRefused) {
  PendingUpload upload;
  upload.action = "exec_game_report";
  upload.uploadId = PendingUpload::NewId();
  upload.SetNumber("round_cnt", -7);
  upload.SetText("action", std::string("ver1.1\n\xff\xfe\0x", 11));
  BinaryWriter w;
  upload.Write(w);
  BinaryReader r(w.bytes());
  const PendingUpload back = PendingUpload::Read(r);
  EXPECT_EQ(back.uploadId, upload.uploadId);
  EXPECT_EQ(back.uploadId.size(), 32u);
  ASSERT_EQ(back.fields.size(), 2u);
  EXPECT_EQ(back.Find("round_cnt")->number, -7);
  EXPECT_EQ(back.Find("action")->text, upload.fields[1].text);
  EXPECT_NE(PendingUpload::NewId(), upload.uploadId);
  for (std::size_t cut = 0; cut < w.bytes().size(); ++cut) {
    BinaryReader shorter(std::span(w.bytes()).first(cut));
    EXPECT_THROW(PendingUpload::Read(shorter), DataError) << cut;
  }
}

}  // namespace
}  // namespace daifugo
