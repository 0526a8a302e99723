// Friend requests, acceptances and blocks between clients of the local game server: the
// lists each side receives, their stamps, the refusals and the files that survive a restart.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "SocialFixture.h"
#include "foundation/storage/SaveManager.h"
#include "social/FriendNotificationManager.h"

namespace daifugo {
namespace {

using Result = FriendsManager::Result;
using Reason = ConnectorExecBlack::Reason;

// Keeps the order and the duplicates of the list, so a comparison with a whole vector also checks
// how many entries there are and how they are sorted.
std::vector<std::string> Ids(const std::vector<FriendInfoRv>& list) {
  std::vector<std::string> ids;
  for (const FriendInfoRv& f : list) ids.push_back(f.uniqueId);
  return ids;
}

// Reads from the data folder of the device that signed in last. A missing file gives an empty
// vector, and two missing files would compare equal, so a caller has to check that the bytes are
// not empty before it compares two reads.
std::vector<std::uint8_t> FileBytes(std::string_view label) {
  if (!SaveManager::Exists(label)) return {};
  return SaveManager::Load(label);
}

class FriendsServerTest : public testing::SocialFixture {};

TEST_F(FriendsServerTest, ARequestAcceptedMakesBothFriends) {
  // b signs in first only so that its account exists. The manager behind friends() belongs to the
  // last device signed in, so the calls up to the next SignIn act for a.
  const testing::Client b = SignIn("device-friend-b");
  const testing::Client a = SignIn("device-friend-a");
  EXPECT_TRUE(friends().friends.empty());
  EXPECT_EQ(Run(&FriendsManager::Request, b.userId), Result::Success);
  EXPECT_EQ(Ids(friends().requestedTos), std::vector<std::string>{b.userId});
  EXPECT_EQ(friends().requestedTos[0].friendId, b.friendId);
  EXPECT_EQ(friends().GetStatus(b.userId), FriendsManager::Status::RequestedTo);

  // The same device id brings back the same account. b's own files were saved before the request
  // was made, so the request can only reach its lists through the status answer during this
  // sign-in.
  SignIn("device-friend-b");
  EXPECT_EQ(Ids(friends().requestedFroms), std::vector<std::string>{a.userId});
  EXPECT_EQ(Run(&FriendsManager::Accept, a.userId), Result::Success);
  EXPECT_EQ(Ids(friends().friends), std::vector<std::string>{a.userId});
  EXPECT_TRUE(friends().requestedFroms.empty());

  SignIn("device-friend-a");
  EXPECT_EQ(Ids(friends().friends), std::vector<std::string>{b.userId});
  EXPECT_TRUE(friends().requestedTos.empty());
  const auto& notices = FriendNotificationManager::instance().notifications;
  // ASSERT rather than EXPECT, because the lines below read element 0 and must not run on an empty
  // list.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].type, FriendNotification::Type::NewFriend);
  EXPECT_EQ(notices[0].friend_.uniqueId, b.userId);
  EXPECT_EQ(Run(&FriendsManager::Remove, b.userId), Result::Success);
  EXPECT_TRUE(friends().friends.empty());
}

TEST_F(FriendsServerTest, AStampThatIsCurrentLeavesTheListOut) {
  const testing::Client b = SignIn("device-stamp-b");
  SignIn("device-stamp-a");
  EXPECT_EQ(Run(&FriendsManager::Request, b.userId), Result::Success);
  const std::string stamp = friends().timeStamp;
  EXPECT_FALSE(stamp.empty());
  int updates = 0;
  // Counts list updates from here on. The sign-in and the request above have already raised
  // theirs, so the count starts clean.
  friends().onUpdate += [&] { ++updates; };
  // The client's stamp matches the server's here, so the answer brings no lists and no update is
  // raised. The reloading flag must still drop, or the manager would look busy after a reload that
  // changed nothing.
  Finish(friends().ReloadFrinedsList());
  EXPECT_EQ(updates, 0);
  EXPECT_FALSE(friends().reloading);

  // A stamp of another account never matches, so a new account gets its own lists.
  friends().Delete();
  // With the local state deleted there is no stamp left to match, so the full lists come back with
  // exactly one update. Nothing changed on the server in between, which is why the stamp is the
  // same as before.
  Finish(friends().ReloadFrinedsList());
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(friends().timeStamp, stamp);
  SignIn("device-stamp-b");
  EXPECT_NE(friends().timeStamp, stamp);
}

TEST_F(FriendsServerTest, ARequestToSomeoneWhoAskedMakesBothFriendsAtOnce) {
  const testing::Client b = SignIn("device-mutual-b");
  const testing::Client a = SignIn("device-mutual-a");
  EXPECT_EQ(Run(&FriendsManager::Request, b.userId), Result::Success);
  SignIn("device-mutual-b");
  // a's request is already pending, so b's request counts as the acceptance. The separate result,
  // SuccessAccepts, lets a caller tell this from a request that still waits for an answer.
  EXPECT_EQ(Run(&FriendsManager::Request, a.userId), Result::SuccessAccepts);
  EXPECT_EQ(Ids(friends().friends), std::vector<std::string>{a.userId});
  // No new-friend notice for someone who became a friend by the user's own request.
  const FriendNotificationManager& notices = FriendNotificationManager::instance();
  EXPECT_TRUE(notices.idsNewPlayer.empty());
  for (const FriendNotification& n : notices.notifications) {
    EXPECT_NE(n.type, FriendNotification::Type::NewFriend);
  }
}

TEST_F(FriendsServerTest, RefusalsCarryTheServersText) {
  const testing::Client b = SignIn("device-refuse-b");
  const testing::Client a = SignIn("device-refuse-a");
  const struct {
    const char* name;
    // The changes share one signature, so a single pointer-to-member type lets the table mix
    // Request, Accept, CancelRequest and Remove and pass them all through Run.
    engine::Task (FriendsManager::*change)(std::string, FriendsManager::Callback);
    std::string target;
  } cases[] = {
      {"own id", &FriendsManager::Request, a.userId},
      {"no such user", &FriendsManager::Request, "99999"},
      {"accept without a request", &FriendsManager::Accept, b.userId},
      {"cancel without a request", &FriendsManager::CancelRequest, b.userId},
      {"delete a stranger", &FriendsManager::Remove, b.userId},
  };
  // Each case fails on the server's side with the same ErrorOther result, so the text in
  // errorMessage is what a user gets to see. The case name is streamed to show which row failed.
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.change, c.target), Result::ErrorOther) << c.name;
    EXPECT_FALSE(friends().errorMessage.empty()) << c.name;
  }
  EXPECT_EQ(Run(&FriendsManager::Request, b.userId), Result::Success);
  // A second request to the same user is refused while the first is pending. The cancel that
  // follows still succeeds, so the refusal left the first request in place.
  EXPECT_EQ(Run(&FriendsManager::Request, b.userId), Result::ErrorOther);
  EXPECT_EQ(Run(&FriendsManager::CancelRequest, b.userId), Result::Success);
  EXPECT_TRUE(friends().requestedTos.empty());
}

TEST_F(FriendsServerTest, ABlockedUsersRequestIsRefusedUntilUnblocked) {
  const testing::Client c = SignIn("device-block-c");
  const testing::Client b = SignIn("device-block-b");
  SignIn("device-block-c");
  EXPECT_EQ(Run(&FriendsManager::Request, b.userId), Result::Success);
  SignIn("device-block-b");
  // Rejecting first removes the pending request. Without it, the refusal after the block could
  // just as well come from the rule against asking twice.
  EXPECT_EQ(Run(&FriendsManager::Reject, c.userId), Result::Success);
  EXPECT_TRUE(Block(c.userId, Reason::Other, ""));
  EXPECT_TRUE(blocks().IsBlacking(c.userId));
  // The service lists blocked users as 32-bit numbers while the managers use strings, so the id
  // has to be converted before the two can be compared.
  EXPECT_EQ(social_.BlockListIds(), std::vector<std::int32_t>{std::stoi(c.userId)});
  EXPECT_TRUE(social_.IsBlocking(c.userId));

  SignIn("device-block-c");
  EXPECT_EQ(Run(&FriendsManager::Request, b.userId), Result::ErrorOther);
  EXPECT_FALSE(friends().errorMessage.empty());

  SignIn("device-block-b");
  ASSERT_EQ(blocks().playerInfos.size(), 1u);
  // Starts as false, so a callback that never comes fails the check below just as a refusal does.
  bool unblocked = false;
  Finish(blocks().Remove(
      c.userId, [&](bool ok) { unblocked = ok; }, nullptr, nullptr));
  EXPECT_TRUE(unblocked);
  EXPECT_TRUE(blocks().playerInfos.empty());
  SignIn("device-block-c");
  EXPECT_EQ(Run(&FriendsManager::Request, b.userId), Result::Success);
}

TEST_F(FriendsServerTest, TheFilesReloadUnchangedAfterRestarts) {
  const testing::Client b = SignIn("device-files-b");
  const testing::Client c = SignIn("device-files-c");
  SignIn("device-files-a");
  EXPECT_EQ(Run(&FriendsManager::Request, b.userId), Result::Success);
  EXPECT_TRUE(Block(c.userId, Reason::Chat, "game-42"));
  // Both snapshots are taken while a is the signed-in device, so they are a's files and not those
  // of b or c.
  const std::vector<std::uint8_t> friendsFile = FileBytes(FriendsManager::KEY_FRIENDS);
  const std::vector<std::uint8_t> blockFile = FileBytes(BlockListManager::KEY_BLOCK);
  ASSERT_FALSE(friendsFile.empty());
  ASSERT_FALSE(blockFile.empty());

  // The old server has to be gone before the new one starts on the same folder. The assignment
  // alone would build the new process first and destroy the old one afterwards, leaving both
  // running for a while.
  server_.reset();
  server_ = std::make_unique<testing::GameServerProcess>(folder_.path(), config_);
  SignIn("device-files-a");
  // Sign-in loads the files and then handles the status answer, so equal bytes show that neither
  // step rewrites the content, even with a restarted server.
  EXPECT_EQ(FileBytes(FriendsManager::KEY_FRIENDS), friendsFile);
  EXPECT_EQ(FileBytes(BlockListManager::KEY_BLOCK), blockFile);
  EXPECT_EQ(Ids(friends().requestedTos), std::vector<std::string>{b.userId});
  ASSERT_EQ(blocks().playerInfos.size(), 1u);
  EXPECT_EQ(blocks().playerInfos[0].uniqueId, c.userId);
}

// The block's reason and game as the server stored them (the operators read them there).
std::vector<std::string> StoredBlocks(const std::filesystem::path& db) {
  sqlite3* handle = nullptr;
  std::vector<std::string> rows;
  // Read-only, so the look into the server's database cannot change it. If the open fails, the
  // rows stay empty and the caller's comparison fails.
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(handle, "SELECT reason, game_id FROM blocks ORDER BY block_id", -1, &select,
                       nullptr);
    // The statement stays null when the prepare fails, for example because the table does not
    // exist, and the loop is then skipped. Finalizing a null statement does nothing.
    while (select != nullptr && sqlite3_step(select) == SQLITE_ROW) {
      // A row becomes the reason's number, a space and the game id. Reason 2 with game-8 gives "2
      // game-8", and a block without a game ends in the space, as in "1 ".
      rows.push_back(std::to_string(sqlite3_column_int(select, 0)) + " " +
                     reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
    }
    sqlite3_finalize(select);
  }
  // Runs after a failed open too, since SQLite may hand out a handle that has to be closed even
  // then.
  sqlite3_close(handle);
  return rows;
}

TEST_F(FriendsServerTest, TheServerKeepsTheReasonAndTheGameOfABlock) {
  const testing::Client b = SignIn("device-reason-b");
  const testing::Client c = SignIn("device-reason-c");
  SignIn("device-reason-a");
  EXPECT_TRUE(Block(b.userId, Reason::Icon, "game-7"));
  EXPECT_TRUE(Block(c.userId, Reason::Chat, ""));
  // Blocking b again replaces the reason and the game of its first block instead of adding a row.
  // Two rows are expected, and b's still sorts before c's by block_id.
  EXPECT_TRUE(Block(b.userId, Reason::Delay, "game-8"));
  EXPECT_EQ(StoredBlocks(folder_.path() / "game.db"), (std::vector<std::string>{"2 game-8", "1 "}));
}

TEST(ChatPhraseFileTest, AFileWithoutAPhraseStopsTheServersStart) {
  testing::TempFolder folder;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the server reads it. It holds one empty line and one of two spaces, neither of which
  // counts as a phrase.
  std::ofstream(folder.path() / "empty.txt") << "\n  \n";
  const std::string config = std::string(testing::kRelaxedLimits) +
                             "chat_phrases = " + (folder.path() / "empty.txt").string() + "\n";
  // The refusal surfaces in the constructor, so no server object exists afterwards and there is
  // nothing to stop.
  EXPECT_THROW(testing::GameServerProcess(folder.path(), config), std::runtime_error);
}

}  // namespace
}  // namespace daifugo
