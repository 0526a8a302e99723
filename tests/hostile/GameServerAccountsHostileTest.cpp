// Clients that go after other users' accounts or the server's disk: wrong transfer codes
// against a public name, profile changes past the daily limit by skipping the question first,
// and floods of large reports.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "GameServerCalls.h"
#include "GameServerHostileTest.h"

namespace daifugo::hostile {
namespace {

// Compared whole with the answer's text, line break included, so it has to match the server's
// wording byte for byte. It is how these tests tell a refusal for too many tries from an ordinary
// wrong code.
const std::string kTooMany = "短い時間に何度も試されました。\r\nしばらく待ってからお試しください。";

// Callers read success from a "user_list" block in the answer and a refusal from its result text.
ProtocolValue LookUp(const std::string& source, int port, const std::string& device,
                     const std::string& name, const std::string& code) {
  return Call(source, port, "get_user_list",
              CallBody(device, {{"target_inherit_name", ProtocolValue::Raw(name)},
                                {"target_inherit_code", ProtocolValue::Raw(code)}}));
}

ProtocolValue Rename(const std::string& source, int port, const std::string& device,
                     const std::string& name) {
  return Call(
      source, port, "exec_status",
      CallBody(device,
               {{"game", ProtocolValue::MakeMap({{"nickname", ProtocolValue::Raw(name)}})}}));
}

// Gives an empty string when the answer has no "game" block or no code in it, so callers check the
// length of 12 before they rely on the code.
std::string InheritCode(const std::string& source, int port, const std::string& device) {
  const ProtocolValue answer = Call(source, port, "get_inherit_code", CallBody(device));
  const ProtocolValue* game = answer.Find("game");
  const ProtocolValue* code = game != nullptr ? game->Find("inherit_code") : nullptr;
  return code != nullptr && code->raw() != nullptr ? *code->raw() : "";
}

// Matching by prefix also counts the write-ahead log beside game.db, where fresh writes may still
// sit; the main file alone could show too little growth.
std::uintmax_t DatabaseBytes(const std::filesystem::path& folder) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("game.db", 0) == 0) bytes += entry.file_size();
  }
  return bytes;
}

// Runs SQL on the stopped server's database; the first column of the first row.
std::string Sql(const std::filesystem::path& db, const std::string& sql) {
  // An SQL error, no row and a NULL all come back as "", so a caller that needs to know its
  // statement worked has to read the data back. One step is enough for the schema changes and
  // updates, which return no rows.
  sqlite3* handle = nullptr;
  sqlite3_open(db.c_str(), &handle);
  sqlite3_stmt* statement = nullptr;
  std::string first;
  if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
    // The text belongs to the statement, so it is copied before the finalize; the finalize comes
    // before the close because SQLite will not close a handle with open statements.
    first = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  sqlite3_finalize(statement);
  sqlite3_close(handle);
  return first;
}

// Joins the raw bytes of the matching files, so one search covers the database and whatever lies
// beside it under the same prefix.
std::string FilesOf(const std::filesystem::path& folder, const std::string& prefix) {
  std::string bytes;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(prefix, 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    bytes.append(std::istreambuf_iterator<char>(in), {});
  }
  return bytes;
}

// Works on one database in two phases: first with a code the current server issued, then with the
// schema and the code put back into an older form. The server is stopped whenever the files are
// read or changed directly.
TEST_F(GameServerHostileTest, TransferCodesAreNotKeptAsTheyAreAndOldOnesStillWork) {
  Start();
  NewAccount("127.0.5.8", port(), "device-codes-0000000001", "ひみつ");
  const std::string code = InheritCode("127.0.5.8", port(), "device-codes-0000000001");
  ASSERT_EQ(code.size(), 12u);
  // Asked again, and at the next start, the owner sees the same code.
  EXPECT_EQ(InheritCode("127.0.5.8", port(), "device-codes-0000000001"), code);
  server_->Stop();
  EXPECT_EQ(FilesOf(folder_.path(), "game.db").find(code), std::string::npos);

  // A database of an older server holds a code as it is: it is converted on open and works.
  const auto db = folder_.path() / "game.db";
  // SQLite refuses to drop a column that an index uses, so the index goes first.
  Sql(db, "DROP INDEX accounts_inherit");
  Sql(db, "ALTER TABLE accounts DROP COLUMN inherit_hash");
  Sql(db, "UPDATE accounts SET inherit_code = 'PLAIN2345678'");
  // user_version is a number SQLite keeps in the file for the application; 1 marks the file as old
  // before the server opens it again.
  Sql(db, "PRAGMA user_version = 1");
  // Sql() hides failures, so this read proves that the old code is really in place before the
  // server starts.
  ASSERT_EQ(Sql(db, "SELECT inherit_code FROM accounts"), "PLAIN2345678");
  Start();
  EXPECT_EQ(InheritCode("127.0.5.8", port(), "device-codes-0000000001"), "PLAIN2345678");
  NewAccount("127.0.5.9", port(), "device-codes-0000000002");
  const ProtocolValue found =
      LookUp("127.0.5.9", port(), "device-codes-0000000002", "ひみつ", "PLAIN2345678");
  EXPECT_NE(found.Find("user_list"), nullptr) << ResultText(found);
  // Differs from the right code in the last character only, 9 for 8, so a near match must not find
  // the account.
  EXPECT_EQ(LookUp("127.0.5.9", port(), "device-codes-0000000002", "ひみつ", "PLAIN2345679")
                .Find("user_list"),
            nullptr);
  server_->Stop();
  // An empty result means that no row still starts with the plain code.
  EXPECT_EQ(Sql(db, "SELECT inherit_code FROM accounts WHERE inherit_code LIKE 'PLAIN%'"), "");
  // Two accounts exist by now, but only the first ever asked for a code, so exactly one hash is
  // expected.
  EXPECT_EQ(Sql(db, "SELECT count(*) FROM accounts WHERE inherit_hash LIKE 'h1:%'"), "1");
}

TEST_F(GameServerHostileTest, WrongCodesFromOthersDoNotLockAnOwnerOutOfHisTransfer) {
  Start();
  NewAccount("127.0.5.1", port(), "device-owner-0000000001", "ゆうしゃ");
  const std::string code = InheritCode("127.0.5.1", port(), "device-owner-0000000001");
  ASSERT_EQ(code.size(), 12u);
  // Two other devices guess at the public name, the first one past its own limit.
  NewAccount("127.0.5.2", port(), "device-guess-0000000001");
  NewAccount("127.0.5.3", port(), "device-guess-0000000002");
  // Codes WRONG0 to WRONG9 are wrong but still within the device's ten tries; the eleventh lookup
  // below is the first to be refused for their number.
  for (int i = 0; i < 10; ++i) {
    EXPECT_NE(ResultText(LookUp("127.0.5.2", port(), "device-guess-0000000001", "ゆうしゃ",
                                "WRONG" + std::to_string(i))),
              kTooMany);
  }
  EXPECT_EQ(ResultText(LookUp("127.0.5.2", port(), "device-guess-0000000001", "ゆうしゃ", "X")),
            kTooMany);
  // With these six, sixteen wrong codes have been tried against the same name, from two devices
  // and two addresses.
  for (int i = 0; i < 6; ++i) {
    LookUp("127.0.5.3", port(), "device-guess-0000000002", "ゆうしゃ", "WRONG" + std::to_string(i));
  }
  // The owner, on his new device, still finds and takes his account with the right code.
  const std::string newDevice = "device-owner-0000000002";
  // The new device has an address of its own, so only a count kept against the name could stand in
  // its way.
  NewAccount("127.0.5.4", port(), newDevice);
  const ProtocolValue found = LookUp("127.0.5.4", port(), newDevice, "ゆうしゃ", code);
  EXPECT_NE(found.Find("user_list"), nullptr) << ResultText(found);
  const ProtocolValue moved =
      Call("127.0.5.4", port(), "exec_inherit",
           CallBody(newDevice, {{"inherit_name", ProtocolValue::Raw("ゆうしゃ")},
                                {"inherit_code", ProtocolValue::Raw(code)}}));
  EXPECT_EQ(ResultStatus(moved), kResultOk) << ResultText(moved);
}

TEST_F(GameServerHostileTest, ManyDevicesOfOneAddressShareItsTransferLookups) {
  Start();
  int refused = 0;
  for (int d = 0; d < 4; ++d) {
    const std::string device = "device-many-00000000" + std::to_string(10 + d);
    NewAccount("127.0.5.5", port(), device);
    // Ten lookups are what one device may make, so no device passes its own limit. Four devices
    // make 40 from one address: the first three use up its 30, and the last ten are refused.
    for (int i = 0; i < 10; ++i) {
      if (ResultText(LookUp("127.0.5.5", port(), device, "だれか", "WRONG")) == kTooMany) {
        ++refused;
      }
    }
  }
  // Thirty lookups an address; the fourth device's are all refused.
  EXPECT_EQ(refused, 10);
}

TEST_F(GameServerHostileTest, TheServerHoldsTheDailyProfileChangeWithoutBeingAsked) {
  Start();
  const std::string device = "device-profile-00000001";
  NewAccount("127.0.5.6", port(), device, "はじめ");  // the first name is no change
  EXPECT_EQ(ResultStatus(Rename("127.0.5.6", port(), device, "にばんめ")), kResultOk);
  // Two further names are tried, so a refused change must not open the way for the next one.
  for (const char* name : {"さんばんめ", "よんばんめ"}) {
    const ProtocolValue again = Rename("127.0.5.6", port(), device, name);
    EXPECT_NE(ResultStatus(again), kResultOk);
    EXPECT_NE(ResultText(again).find("１日１回"), std::string::npos);
  }
  const auto upload = [&](const std::string& png) {
    return Call("127.0.5.6", port(), "exec_icon",
                CallBody(device, {{"icon", ProtocolValue::Raw(png)}}));
  };
  EXPECT_EQ(ResultStatus(upload(PlainPng(32))), kResultOk);
  // The sides differ from the accepted 32, so each upload is a new picture and not a repeat of the
  // stored one.
  for (int side : {40, 48}) {
    const ProtocolValue again = upload(PlainPng(side));
    EXPECT_NE(ResultStatus(again), kResultOk);
    EXPECT_NE(ResultText(again).find("１日１回"), std::string::npos);
  }
  EXPECT_EQ(ResultStatus(upload("")), kResultOk);  // removing an icon is always allowed
  // Uploads sent all at once from another account: one of them counts.
  const std::string other = "device-profile-00000002";
  NewAccount("127.0.5.10", port(), other);
  std::atomic<int> accepted{0};
  std::vector<std::thread> uploads;
  for (int i = 0; i < 6; ++i) {
    uploads.emplace_back([&, i] {
      const ProtocolValue answer =
          Call("127.0.5." + std::to_string(11 + i), port(), "exec_icon",
               CallBody(other, {{"icon", ProtocolValue::Raw(PlainPng(24 + i))}}));
      if (ResultStatus(answer) == kResultOk) ++accepted;
    });
  }
  for (std::thread& t : uploads) t.join();
  EXPECT_EQ(accepted, 1);
  // Asking first says the same.
  for (int type : {1, 2}) {
    // The first account has used up both its name and its icon change by now, so both types are
    // refused.
    EXPECT_NE(ResultStatus(Call("127.0.5.6", port(), "get_can_change_status",
                                CallBody(device, {{"check_type", ProtocolValue::Int(type)}}))),
              kResultOk);
  }
}

// The report's log size and source address vary while the account stays the same, which ties the
// quota to the account.
TEST_F(GameServerHostileTest, LargeReportsAreCappedAndEachAccountHasADailyQuota) {
  Start();
  const std::string device = "device-reports-00000001";
  NewAccount("127.0.5.7", port(), device);
  const auto report = [&](const std::string& source, std::size_t logBytes) {
    return Call(source, port(), "exec_game_report",
                CallBody(device, {{"game_mode", ProtocolValue::Int(1)},
                                  {"game_id", ProtocolValue::Raw("game-1")},
                                  {"round_cnt", ProtocolValue::Int(3)},
                                  {"rule", ProtocolValue::Raw("")},
                                  {"action_date", ProtocolValue::Raw("2026-12-19 10:00:00")},
                                  {"action", ProtocolValue::Raw(std::string(logBytes, 'a'))}}));
  };
  // A log far beyond any real game's is refused outright.
  EXPECT_TRUE(HasError(report("127.0.5.7", 1000 * 1000)));
  // Large real-sized logs are taken until the account's quota for the day is used.
  const std::uintmax_t before = DatabaseBytes(folder_.path());
  int accepted = 0;
  for (int i = 0; i < 80; ++i) {
    const ProtocolValue answer = report("127.0.6." + std::to_string(1 + i / 40), 200 * 1024);
    // A report past the quota still gets a regular answer, only with a status other than
    // kResultOk; an error block here would be a failure.
    ASSERT_FALSE(HasError(answer)) << i;
    if (ResultStatus(answer) == kResultOk) ++accepted;
  }
  // All 80 logs would come to 16000 KiB; 30 to 42 accepted ones are 6000 to 8400 KiB.
  EXPECT_GE(accepted, 30);
  EXPECT_LE(accepted, 42);
  // The sizes are unsigned, so files smaller than before would wrap to a huge number and fail the
  // check.
  EXPECT_LT(DatabaseBytes(folder_.path()) - before, 12u * 1024 * 1024);

  // Bug reports likewise.
  int bugsAccepted = 0;
  for (int i = 0; i < 20; ++i) {
    const ProtocolValue answer =
        Call("127.0.5.7", port(), "exec_bugreport",
             CallBody(device, {{"os_detail", ProtocolValue::Raw("Linux")},
                               {"device_model", ProtocolValue::Raw("pc")},
                               {"stack_trace", ProtocolValue::Raw(std::string(60 * 1024, 'e'))}}));
    ASSERT_FALSE(HasError(answer)) << i;
    if (ResultStatus(answer) == kResultOk) ++bugsAccepted;
  }
  // Of 20 traces of 60 KiB each, 2 to 5 may be kept, which is 120 to 300 KiB.
  EXPECT_GE(bugsAccepted, 2);
  EXPECT_LE(bugsAccepted, 5);
}

}  // namespace
}  // namespace daifugo::hostile
