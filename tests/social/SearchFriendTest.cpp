// The friend-id input and the search's local checks, in their order.
#include <gtest/gtest.h>

#include "SocialFixture.h"
#include "social/RequestFriend.h"
#include "social/SearchFriend.h"

namespace daifugo {
namespace {

// The table expects spaces at positions 3 and 7 and digits at the other positions it tries, which
// fits groups of three with one separator: 0 to 2, 4 to 6 and 8 to 10. An empty optional from
// Validate means the character is refused.
TEST(SearchFriendInputTest, DigitsInGroupsOfThreeWithSpacesPutInWhileTyping) {
  const struct {
    int position;
    char c;
    bool accepted;
  } cases[] = {{0, '1', true}, {2, '9', true},  {3, ' ', true},  {3, '4', false},
               {7, ' ', true}, {4, ' ', false}, {5, 'a', false}, {8, '0', true}};
  for (const auto& c : cases) {
    EXPECT_EQ(SearchFriend::Validate("", c.position, c.c).has_value(), c.accepted)
        << c.position << " '" << c.c << "'";
  }
  // One object is used for the whole sequence, because OnChangeId depends on what it was given
  // before. "123" becomes "123 " while typing but "12" while deleting.
  SearchFriend search;
  std::string text;
  for (char digit : std::string("123")) text = search.OnChangeId(text + digit);
  EXPECT_EQ(text, "123 ");
  // Removes the space as a backspace would. OnChangeId must then take the digit before it as well,
  // otherwise the space would come straight back and the user could never delete past it.
  text.pop_back();
  text = search.OnChangeId(text);
  EXPECT_EQ(text, "12");
  // Typing goes on from "12". A space follows the third and the sixth digit, but none follows the
  // ninth, where the id is complete.
  for (char digit : std::string("3456789")) {
    text = search.OnChangeId(text + digit);
  }
  EXPECT_EQ(text, "123 456 789");
}

class SearchFriendCheckTest : public testing::SocialFixture {};

TEST_F(SearchFriendCheckTest, TheLocalChecksComeInOrder) {
  // Signing in loads the lists, so it has to come before they are overwritten by hand below.
  SignIn("device-search");
  // The third value is the friend id that the check compares. The first, the user id, is kept
  // different so that a match on the wrong field would show.
  friends().friends = {{"5", "f", "555555555", 0, 0}};
  friends().requestedTos = {{"6", "t", "666666666", 0, 0}};
  friends().requestedFroms = {{"7", "r", "777777777", 0, 0}};
  const struct {
    std::string input;
    // No reason means that the local checks let the search go on. That includes 777777777, who has
    // already sent a request to this user.
    std::optional<std::string_view> reason;
  } cases[] = {
      {"   ", SearchFriend::kEmpty},
      {"111 222 333", SearchFriend::kOwnId},
      {"555 555 555", SearchFriend::kAlreadyFriend},
      {"666666666", SearchFriend::kAlreadyRequested},
      {"777 777 777", std::nullopt},
      {"123 456 789", std::nullopt},
  };
  for (const auto& c : cases) {
    SearchFriend search;
    // Spaces don't matter for the comparison: "555 555 555" finds the friend stored as 555555555,
    // and "666666666" is matched without any.
    EXPECT_EQ(search.Check(c.input, "111222333", friends()), c.reason) << c.input;
  }
  SearchFriend search;
  // Check keeps two forms of the input: the bare digits as the target of the search, and the text
  // as typed, which the failure message quotes.
  search.Check("123 456 789", "111222333", friends());
  EXPECT_EQ(search.targetFriendId, "123456789");
  EXPECT_EQ(search.FailureMessage(SearchFriend::kNotFound),
            "検索に失敗しました。\nID:「123 456 789」 は\n見つかりませんでした。");
  search.Check("", "111222333", friends());
  EXPECT_EQ(search.FailureMessage(SearchFriend::kEmpty),
            "検索に失敗しました。\nIDを入力してください。");
}

TEST_F(SearchFriendCheckTest, ARequestsOutcomeHasItsText) {
  const testing::Client b = SignIn("device-request-b");
  SignIn("device-request-a");
  EXPECT_EQ(Run(&FriendsManager::Request, "99999"), FriendsManager::Result::ErrorOther);
  using Result = FriendsManager::Result;
  // ErrorOther has no fixed text of its own and passes on what the server said, while the other
  // results checked below have a fixed sentence.
  EXPECT_EQ(RequestFriend::GetMessageOfResult(Result::ErrorOther, friends()),
            friends().errorMessage);
  EXPECT_FALSE(friends().errorMessage.empty());
  EXPECT_EQ(Run(&FriendsManager::Request, b.userId), Result::Success);
  EXPECT_EQ(RequestFriend::GetMessageOfResult(Result::Success, friends()), "友達申請をしました。");
  EXPECT_EQ(RequestFriend::GetMessageOfResult(Result::ErrorMaxFriends, friends()),
            "すでに友達がいっぱいのため\r\n友達申請を出来ません。");
  // The cast makes a value that has no text, which must throw rather than return an empty message.
  EXPECT_THROW(RequestFriend::GetMessageOfResult(static_cast<Result>(7), friends()),
               std::invalid_argument);
}

}  // namespace
}  // namespace daifugo
