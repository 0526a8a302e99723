// The ad server under uploads that would lose, double or bend the results it keeps, or fill
// its disk: batches it cannot store whole, resends, odd values, floods and loose file modes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "RawHttp.h"
#include "gameserver/GameServerProcess.h"
#include "wire/ProtocolCodec.h"
#include "wire/ProtocolValue.h"

namespace daifugo::hostile {
namespace {

using engine::net::wire::ProtocolCodec;
using engine::net::wire::ProtocolValue;

// The defaults make a sound upload of one result, so a test changes just the field it is about and
// a refusal can be put down to that field.
struct Upload {
  std::size_t results = 1;
  std::string batchId;  // "" none
  ProtocolValue appCode = ProtocolValue::Raw("ravelin");
  ProtocolValue osCode = ProtocolValue::Int(0);
  // SIZE_MAX is beyond every index the loop in Body reaches, so by default no result is bad.
  std::size_t badAt = SIZE_MAX;  // the index of a result with an unknown type
};

std::string Body(const Upload& upload) {
  ProtocolValue::Array results;
  for (std::size_t i = 0; i < upload.results; ++i) {
    results.push_back(
        ProtocolValue::MakeMap({{"result_type", ProtocolValue::Int(i == upload.badAt ? 9 : 1)},
                                {"ad_code", ProtocolValue::Raw("admob")}}));
  }
  ProtocolValue body = ProtocolValue::MakeMap({{"app_code", upload.appCode},
                                               {"ver_lib", ProtocolValue::Raw("1")},
                                               {"os_code", upload.osCode},
                                               {"ver_app", ProtocolValue::Raw("1.0.0")},
                                               {"result", ProtocolValue::MakeArray(results)}});
  // Without a batch id the key is absent, rather than present with an empty text.
  if (!upload.batchId.empty()) body.Set("batch_id", ProtocolValue::Raw(upload.batchId));
  return ProtocolCodec::Encode(body);
}

Upload Results(std::size_t count, std::string batchId = "") {
  Upload upload;
  upload.results = count;
  upload.batchId = std::move(batchId);
  return upload;
}

Upload WithOs(ProtocolValue osCode) {
  Upload upload;
  upload.osCode = std::move(osCode);
  return upload;
}

Upload WithApp(std::string appCode) {
  Upload upload;
  upload.appCode = ProtocolValue::Raw(std::move(appCode));
  return upload;
}

// The mask drops the file type and keeps the permission bits. A path that cannot be read gives -1,
// which equals no mode, so a missing file fails the comparison.
int ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

class AdServerHostileTest : public ::testing::Test {
 protected:
  // Port 0 lets the system pick a free port, which Send then takes from `server_->port()`; a fixed
  // one could clash with another test.
  void SetUp() override {
    server_ = std::make_unique<testing::ServerProcess>(
        "daifugo-adserver",
        std::vector<std::string>{"--host", "127.0.0.1", "--port", "0", "--db", Db()});
  }
  // The fixture makes no "ads" folder itself, so the mode checked in the last test is that of a
  // folder the server created.
  std::string Db() const { return (folder_.path() / "ads" / "ads.sqlite").string(); }
  // `source` is the loopback address the upload is sent from; the flood test uses several to
  // appear as different senders.
  HttpAnswer Send(const Upload& upload, const std::string& source = "127.0.0.1") {
    return Post(source, server_->port(), "exec_ad_result", Body(upload));
  }
  // Counts the rows over a read-only connection of its own, so the tests see what is in the file
  // and not what the server answered. If the query yields no row, for example because the table is
  // missing, the result is -1 and not 0.
  std::int64_t Stored() const {
    sqlite3* db = nullptr;
    sqlite3_open_v2(Db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM ad_result", -1, &statement, nullptr);
    const std::int64_t count =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
  }

  // Declared before `server_` and so destroyed after it: the folder outlasts the process object
  // that uses it.
  testing::TempFolder folder_;
  std::unique_ptr<testing::ServerProcess> server_;
};

TEST_F(AdServerHostileTest, ABatchThatCannotBeStoredWholeIsRefusedAndNothingIsKept) {
  // 999 results are within the allowed size, so only the one at index 500 is at fault. The 500
  // good ones before it must not stay behind.
  Upload oneBad = Results(999);
  oneBad.badAt = 500;
  const Upload cases[] = {
      Results(1001),
      oneBad,
      WithOs(ProtocolValue::Raw("x")),
      WithOs(ProtocolValue::Int(7)),
      WithOs(ProtocolValue()),
      WithApp(std::string(257, 'a')),
      WithApp("app\ncode"),
      Results(1, "not-a-batch"),
  };
  for (const Upload& upload : cases) {
    SCOPED_TRACE(upload.results);
    const HttpAnswer answer = Send(upload);
    EXPECT_EQ(answer.status, 400);
    EXPECT_NE(answer.body.find("error"), std::string::npos);
  }
  // Asked once after all the refusals: a single row kept from any of them would show here.
  EXPECT_EQ(Stored(), 0);
  // A sound batch of the largest size is stored whole.
  EXPECT_EQ(Send(Results(1000)).status, 200);
  EXPECT_EQ(Stored(), 1000);
}

TEST_F(AdServerHostileTest, AResendOfABatchIsStoredOnce) {
  // The id is 32 characters naming the sender, then "-0". The count goes from 5 to 5 on the plain
  // resend, to 8 when three results are new, and to 13 when another sender uses the same "-0".
  const std::string source(32, 'a');
  ASSERT_EQ(Send(Results(5, source + "-0")).status, 200);
  ASSERT_EQ(Send(Results(5, source + "-0")).status, 200);
  EXPECT_EQ(Stored(), 5);
  // A resend with newer results after the old ones stores only the new.
  ASSERT_EQ(Send(Results(8, source + "-0")).status, 200);
  EXPECT_EQ(Stored(), 8);
  // Another install's serials are its own.
  ASSERT_EQ(Send(Results(5, std::string(32, 'b') + "-0")).status, 200);
  EXPECT_EQ(Stored(), 13);
}

// Six batches make 6000 results from one address. As a batch is stored whole or not at all, the
// bound of 3200 leaves room for three of them.
TEST_F(AdServerHostileTest, OneAddressMaySendOnlySoManyResults) {
  int refused = 0;
  for (int i = 0; i < 6; ++i) {
    const HttpAnswer answer = Send(Results(1000), "127.0.0.2");
    if (answer.status == 429) ++refused;
  }
  EXPECT_GE(refused, 2);
  EXPECT_LE(Stored(), 3200);
  // The limit is kept per address: a different one is still served right after the flood.
  EXPECT_EQ(Send(Results(10), "127.0.0.3").status, 200);
}

TEST_F(AdServerHostileTest, ItsFilesAreTheOwnersOnly) {
  // An upload comes first so that the database has been written to; the "-wal" and "-shm" files
  // are looked at while the server still runs, since SQLite normally removes them when the last
  // connection closes.
  ASSERT_EQ(Send(Upload()).status, 200);
  EXPECT_EQ(ModeOf(folder_.path() / "ads"), 0700);
  for (const char* file : {"ads.sqlite", "ads.sqlite-wal", "ads.sqlite-shm"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(ModeOf(folder_.path() / "ads" / file), 0600);
  }
}

}  // namespace
}  // namespace daifugo::hostile
