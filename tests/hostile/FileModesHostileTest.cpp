// The modes of the game server's files, which hold every device id (the account's credential)
// and the relay's ticket secret.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameServerHostileTest.h"
#include "RawHttp.h"

namespace daifugo::hostile {
namespace {

int ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

TEST_F(GameServerHostileTest, DatabaseAndSecretAreTheOwnersOnly) {
  Start("data/gameserver");
  EXPECT_FALSE(IsErrorBlock(Post("127.0.0.1", port(), "get_status", StatusBody("device-1")).body));
  const auto data = folder_.path() / "data";
  EXPECT_EQ(ModeOf(data), 0700);
  EXPECT_EQ(ModeOf(data / "gameserver"), 0700);
  for (const char* file : {"game.db", "game.db-wal", "game.db-shm", "secret"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(ModeOf(data / "gameserver" / file), 0600);
  }
  for (const auto& entry : std::filesystem::directory_iterator(data / "gameserver")) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST_F(GameServerHostileTest, LooseFilesAreRefusedOrTightened) {
  // A database made readable by others before is tightened with a warning.
  const auto db = folder_.path() / "game.db";
  std::ofstream(db).close();
  std::filesystem::permissions(db, std::filesystem::perms(0644));
  Start();
  EXPECT_EQ(ModeOf(db), 0600);
  server_->Stop();

  // A secret readable by others is refused by both servers.
  const auto secret = folder_.path() / "secret";
  std::filesystem::permissions(secret, std::filesystem::perms(0644));
  EXPECT_EQ(RunServer("--port 0 --db " + db.string() + " --secret-file " + secret.string()), 1);
  EXPECT_NE(ServerErrors().find("owner-only"), std::string::npos) << ServerErrors();
  const std::string relay = std::string(DAIFUGO_BINARY_DIR) + "/backend/daifugo-relay";
  const std::string command = relay + " --port 1 --secret-file " + secret.string() + " 2>" +
                              (folder_.path() / "stderr").string();
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
  EXPECT_NE(ServerErrors().find("owner-only"), std::string::npos) << ServerErrors();
}

}  // namespace
}  // namespace daifugo::hostile
