// The friend and block actions: "get_friend", "exec_friend", "exec_black", and the lists the
// status answer carries. Target ids are checked before anything is read or changed.
#include <charconv>
#include <cstdint>
#include <limits>

#include "ActionHandler.h"
#include "ChatPhraseFile.h"
#include "wire/GameServerStatus.h"

namespace daifugo::gameserver {
namespace {

namespace status = engine::net::wire::GameServerStatus;

constexpr std::string_view kBadRequest = "リクエストが不正です。";
constexpr std::string_view kNoUser = "ユーザーが見つかりません。";
constexpr std::string_view kSelf = "自分自身は指定できません。";
constexpr std::string_view kMaxFriends = "フレンドの上限に達しています。";
constexpr std::string_view kTargetMaxFriends = "相手のフレンドが上限に達しています。";
constexpr std::string_view kAlreadyFriend = "既にフレンドです。";
constexpr std::string_view kAlreadyRequested = "既に申請しています。";
constexpr std::string_view kRefusedByTarget = "このユーザーには申請できません。";
constexpr std::string_view kNoRequest = "申請が見つかりません。";
constexpr std::string_view kNotFriend = "フレンドではありません。";
constexpr int kFriendsMax = 99;
constexpr std::size_t kGameIdMax = 64;

// These numbers are the "target_type" values of the request, so renumbering them breaks the
// clients. A new one must be added to the test in ExecFriend as well as to the switch in
// ChangeFriend.
enum TargetType { kApply = 1, kCancel = 2, kReject = 3, kAccept = 10, kDelete = 20 };
enum BlockStatus { kOn = 1, kOff = 2 };
constexpr long long kReasonMax = 4;

// A user id as the clients store it: decimal digits that fit a signed 32-bit integer.
std::optional<std::int64_t> ParseUserId(const std::optional<std::string>& text) {
  if (!text || !IsDecimal(*text, 10)) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc{} || end != text->data() + text->size()) return std::nullopt;
  // The range is tested on the 64-bit value, before any narrowing: 2147483647 passes, 2147483648
  // is refused and not wrapped to a negative id. Zero is refused too.
  if (value <= 0 || value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return value;
}

// A map keyed by position, "0", "1" and so on, and not an array. "status" is the numeric value of
// the Link enumerator, which makes those numbers part of the protocol. "win" and "lose" are
// constant zeros.
ProtocolValue FriendList(const std::vector<SocialStore::Person>& people) {
  ProtocolValue list = ProtocolValue::MakeMap();
  for (std::size_t i = 0; i < people.size(); ++i) {
    const SocialStore::Person& p = people[i];
    ProtocolValue entry = ProtocolValue::MakeMap();
    entry.Set("user_id", Answer::Number(p.userId));
    entry.Set("nickname", Answer::Text(p.nickname));
    entry.Set("friend_id", Answer::Text(p.friendId));
    entry.Set("win", Answer::Number(0));
    entry.Set("lose", Answer::Number(0));
    entry.Set("status", Answer::Number(static_cast<int>(p.link)));
    list.Set(std::to_string(i), std::move(entry));
  }
  return list;
}

ProtocolValue BlockList(const std::vector<SocialStore::Block>& blocks) {
  ProtocolValue list = ProtocolValue::MakeMap();
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    ProtocolValue entry = ProtocolValue::MakeMap();
    entry.Set("user_id", Answer::Number(blocks[i].userId));
    entry.Set("nickname", Answer::Text(blocks[i].nickname));
    list.Set(std::to_string(i), std::move(entry));
  }
  return list;
}

}  // namespace

// When the client's stamp equals the current one, neither the list nor the stamp is written, and
// the missing keys tell it to keep what it has. Passing std::nullopt as `sent` forces the list
// out.
void ActionHandler::WriteFriendList(std::int64_t userId, const std::string& stamp,
                                    const std::optional<std::string>& sent, Answer& answer) {
  if (sent && *sent == stamp) return;
  answer.Set("friend_list", FriendList(social_->People(userId)));
  answer.Set("friend_list_stamp", Answer::Text(stamp));
}

void ActionHandler::WriteBlockList(std::int64_t userId, const std::string& stamp,
                                   const std::optional<std::string>& sent, Answer& answer) {
  if (sent && *sent == stamp) return;
  answer.Set("block_list", BlockList(social_->Blocks(userId)));
  answer.Set("block_list_stamp", Answer::Text(stamp));
}

// Both lists are compared with stamps from a single StampsOf call. The chat phrases have no stamp:
// their packed block goes into each answer written here.
void ActionHandler::WriteSocial(const Account& account, const RequestBody& body, Answer& answer) {
  const SocialStore::Stamps stamps = social_->StampsOf(account.userId);
  WriteFriendList(account.userId, stamps.friends, body.Text("friend_stamp"), answer);
  WriteBlockList(account.userId, stamps.blocks, body.Text("block_stamp"), answer);
  answer.SetPacked("chat_messages", chatPhrases_);
}

// The defaults are used only when no phrase is configured at all; a single configured phrase
// replaces the whole set. Keys are positions, so three phrases become "0", "1" and "2", and
// reordering the setting changes which text a number means.
ProtocolValue ActionHandler::ChatPhraseBlock() const {
  const std::vector<std::string> texts =
      settings_.chatPhrases.empty() ? DefaultChatPhrases() : settings_.chatPhrases;
  ProtocolValue phrases = ProtocolValue::MakeMap();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    phrases.Set(std::to_string(i), Answer::Text(texts[i]));
  }
  return phrases;
}

void ActionHandler::GetFriend(const RequestBody& body, Answer& answer) {
  std::optional<Account> account = RequireAccount(body, answer);
  if (!account) return;
  WriteFriendList(account->userId, social_->FriendStamp(account->userId), body.Text("friend_stamp"),
                  answer);
  answer.SetResult(status::kResultOk, "");
}

// Whenever this returns nothing it has already written the answer. A malformed id sets an error;
// the caller's own id, an unknown one or a moved account sets a refused result. Callers tell the
// two apart with HasError, since only the refusal still gets a list.
std::optional<std::int64_t> ActionHandler::RequireTarget(const Account& account,
                                                         const RequestBody& body, Answer& answer) {
  const std::optional<std::int64_t> target = ParseUserId(body.Text("target_user_id"));
  if (!target) {
    answer.SetError(status::kErrorError, kBadRequest);
    return std::nullopt;
  }
  if (*target == account.userId) {
    answer.SetResult(status::kResultRefused, kSelf);
    return std::nullopt;
  }
  const std::optional<Account> other = store_.FindByUserId(*target);
  if (!other || other->moved) {
    answer.SetResult(status::kResultRefused, kNoUser);
    return std::nullopt;
  }
  return target;
}

// Returns an empty view when the change was made, otherwise the refusal text. The texts are
// constants with static storage, so the view stays valid after the return. Each refusal comes
// before any change to the store.
std::string_view ActionHandler::ChangeFriend(std::int64_t me, std::int64_t other, long long type) {
  using Link = SocialStore::Link;
  // The link is seen from `me`: Sent is a request `me` made, Received one that `other` made. That
  // is why cancelling needs Sent while rejecting and accepting need Received.
  const Link link = social_->LinkOf(me, other);
  switch (type) {
    case kApply:
      if (link == Link::Friend) return kAlreadyFriend;
      if (link == Link::Sent) return kAlreadyRequested;
      // Open requests count along with friends: 90 friends and 9 sent requests make 99 and refuse
      // a tenth request. The test stands before the Received case because applying there makes a
      // friend at once.
      if (social_->CountFriendsAndSent(me) >= kFriendsMax) return kMaxFriends;
      // Applying to someone who has already applied to `me` completes the friendship instead of
      // leaving two crossing requests. This path returns before the block and the other side's
      // limit are looked at.
      if (link == Link::Received) {
        social_->MakeFriends(me, other);
        return {};
      }
      if (social_->IsBlocking(other, me)) return kRefusedByTarget;
      if (social_->CountFriendsAndSent(other) >= kFriendsMax) return kTargetMaxFriends;
      social_->AddRequest(me, other);
      return {};
    case kCancel:
      if (link != Link::Sent) return kNoRequest;
      social_->Unlink(me, other);
      return {};
    case kReject:
      if (link != Link::Received) return kNoRequest;
      social_->Unlink(me, other);
      return {};
    case kAccept:
      if (link != Link::Received) return kNoRequest;
      // The limit may have been reached since the request arrived. A refusal here leaves the
      // request in place, so it can be accepted once there is room.
      if (social_->CountFriendsAndSent(me) >= kFriendsMax) return kMaxFriends;
      social_->MakeFriends(me, other);
      return {};
    case kDelete:
      if (link != Link::Friend) return kNotFriend;
      social_->Unlink(me, other);
      return {};
    // ExecFriend lets only the listed types through, so this answers for a caller that does not
    // filter them.
    default:
      return kBadRequest;
  }
}

void ActionHandler::ExecFriend(const RequestBody& body, Answer& answer) {
  std::optional<Account> account = RequireAccount(body, answer);
  if (!account) return;
  const std::optional<long long> type = body.Integer("target_type");
  if (!type || (*type != kApply && *type != kCancel && *type != kReject && *type != kAccept &&
                *type != kDelete)) {
    answer.SetError(status::kErrorError, kBadRequest);
    return;
  }
  const std::optional<std::int64_t> target = RequireTarget(*account, body, answer);
  // Without a target the answer already holds RequireTarget's error or refusal, which must not be
  // overwritten.
  if (target) {
    const std::string_view refusal = ChangeFriend(account->userId, *target, *type);
    answer.SetResult(refusal.empty() ? status::kResultOk : status::kResultRefused, refusal);
  }
  // An error answer goes out without a list. A refusal goes on to the list, so a client whose view
  // was out of date can correct it.
  if (answer.HasError()) return;
  // The stamp is read after ChangeFriend, so it belongs to the list as changed. No client stamp is
  // passed, so the list is written even when nothing changed.
  WriteFriendList(account->userId, social_->FriendStamp(account->userId), std::nullopt, answer);
}

void ActionHandler::ExecBlack(const RequestBody& body, Answer& answer) {
  std::optional<Account> account = RequireAccount(body, answer);
  if (!account) return;
  const std::optional<long long> on = body.Integer("status");
  const std::optional<long long> reason = body.Integer("reason");
  const std::string gameId = body.Text("game_id").value_or("");
  // The reason must be present and within 0 to 4 even when the block is being lifted, where it is
  // not used. A missing "game_id" counts as empty and passes.
  if (!on || (*on != kOn && *on != kOff) || !reason || *reason < 0 || *reason > kReasonMax ||
      gameId.size() > kGameIdMax) {
    answer.SetError(status::kErrorError, kBadRequest);
    return;
  }
  const std::optional<std::int64_t> target = RequireTarget(*account, body, answer);
  // Only a malformed id ends here. For the caller's own id or an unknown user the refused result
  // stays and the block list still follows.
  if (answer.HasError()) return;
  if (target) {
    if (*on == kOn) {
      social_->SetBlock(account->userId, *target, static_cast<int>(*reason), gameId);
    } else {
      social_->ClearBlock(account->userId, *target);
    }
    answer.SetResult(status::kResultOk, "");
  }
  WriteBlockList(account->userId, social_->BlockStamp(account->userId), std::nullopt, answer);
}

}  // namespace daifugo::gameserver
