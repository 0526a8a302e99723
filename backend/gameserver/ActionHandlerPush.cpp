// Push invitations: the device tokens of accounts ("exec_regist_pn", "exec_unregist_pn"),
// the host's invitation to its friends ("exec_send_pn"), queued per token until the device
// polls for it. A token stays with the account that registered it first; a block either way
// between host and friend stops his invitations.
#include <algorithm>
#include <ctime>

#include "ActionHandler.h"
#include "wire/GameServerDate.h"
#include "wire/GameServerStatus.h"
#include "wire/ProtocolCodec.h"

namespace daifugo::gameserver {
namespace {

namespace status = engine::net::wire::GameServerStatus;

constexpr std::string_view kBadRequest = "リクエストが不正です。";
constexpr std::string_view kNgWord = "使用できない言葉が含まれています。";
constexpr std::string_view kNotSent = "招待を送れる友達がいません。";
constexpr std::string_view kTitle = "大富豪の招待";
constexpr std::string_view kTokenTaken = "この端末の通知は登録できませんでした。";
constexpr std::size_t kMaxMessageBytes = 1024;
constexpr std::size_t kMaxGameIdBytes = 64;
constexpr std::size_t kMaxPasswordBytes = 64;

// Tests presence and byte length only, so an empty string passes; ExecSendPn therefore checks the
// game id for emptiness itself.
bool IsPlainField(const std::optional<std::string>& text, std::size_t maxBytes) {
  return text && text->size() <= maxBytes;
}

}  // namespace

// A configured date is returned exactly as set, and only without one is the clock read. The time
// point is moved by the local zone's offset from UTC before formatting: with an offset of 32400
// seconds it is formatted nine hours ahead.
std::string ActionHandler::LocalDate() const {
  if (!settings_.pushSendDate.empty()) return settings_.pushSendDate;
  const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(clock_());
  const std::time_t seconds = std::chrono::system_clock::to_time_t(clock_());
  std::tm local{};
  localtime_r(&seconds, &local);
  return engine::net::wire::GameServerDate::Format(now + std::chrono::seconds(local.tm_gmtoff),
                                                   false);
}

void ActionHandler::ExecRegistPn(const RequestBody& body, Answer& answer) {
  const std::optional<Account> account = RequireAccount(body, answer);
  if (!account) return;
  const std::optional<std::string> token = body.Text("token");
  if (!token || !IsWellFormedPushToken(*token)) {
    answer.SetError(status::kErrorError, kBadRequest);
    return;
  }
  // False means the token was not given to this account. The refusal then carries the token from
  // the account as loaded before the call, so the client learns what is still registered for it.
  if (!store_.SetPushToken(account->userId, *token)) {
    answer.SetResult(status::kResultRefused, kTokenTaken);
    answer.Set("pn_token", Answer::Text(account->pnToken));
    return;
  }
  answer.SetResult(status::kResultOk, "");
  answer.Set("pn_token", Answer::Text(*token));
}

void ActionHandler::ExecUnregistPn(const RequestBody& body, Answer& answer) {
  const std::optional<Account> account = RequireAccount(body, answer);
  if (!account) return;
  // An empty token stands for no device: ExecSendPn passes over accounts whose pnToken is empty.
  store_.SetPushToken(account->userId, "");
  answer.SetResult(status::kResultOk, "");
  answer.Set("pn_token", Answer::Text(""));
}

void ActionHandler::ExecSendPn(const RequestBody& body, Answer& answer) {
  const std::optional<Account> account = RequireAccount(body, answer);
  if (!account) return;
  const std::optional<std::string> message = body.Text("notify_message");
  const std::optional<std::string> gameId = body.Text("game_id");
  const std::optional<std::string> password = body.Text("password");
  const std::optional<long long> sendAll = body.Integer("send_all");
  const std::optional<std::vector<long long>> targets = body.IntegerArray("send_targets");
  // The presence tests come first, so the dereferences further along the chain are reached only
  // with a value. Message and password may be empty, the game id may not. "send_targets" is needed
  // only when "send_all" is 0; with 1 it is ignored.
  if (!IsPlainField(message, kMaxMessageBytes) || !IsPlainField(gameId, kMaxGameIdBytes) ||
      gameId->empty() || !IsPlainField(password, kMaxPasswordBytes) || !sendAll ||
      (*sendAll != 0 && *sendAll != 1) || (*sendAll == 0 && !targets)) {
    answer.SetError(status::kErrorError, kBadRequest);
    return;
  }
  // The text that goes out is the one the word check returns, not the one the client sent.
  const std::optional<std::string> accepted = words_.Accept(*message);
  if (!accepted) {
    answer.SetResult(status::kResultRefused, kNgWord);
    return;
  }
  // Built once before the loop, so each friend gets the same text and the same send date.
  const PushQueue::Message payload{
      {"game_id", *gameId},    {"player_id", std::to_string(account->userId)},
      {"password", *password}, {"title", std::string(kTitle)},
      {"text", *accepted},     {"send_date", LocalDate()}};
  int sent = 0;
  for (const std::int64_t friendId : InvitedFriends(account->userId, *sendAll == 1, targets)) {
    const std::optional<Account> target = store_.FindByUserId(friendId);
    // A friend whose account is not found, has moved or has no token is passed over silently and
    // does not fail the whole request.
    if (!target || target->moved || target->pnToken.empty()) continue;
    if (social_->IsBlocking(friendId, account->userId) ||
        social_->IsBlocking(account->userId, friendId)) {
      continue;
    }
    // Only invitations the queue takes are counted, and one is enough for an OK. With three
    // friends, one without a token, one blocked and one queued, sent is 1 and the host sees
    // success; at 0 he gets kNotSent.
    if (push_.Push(target->pnToken, payload)) ++sent;
  }
  if (sent == 0) {
    answer.SetResult(status::kResultRefused, kNotSent);
    return;
  }
  answer.SetResult(status::kResultOk, "");
}

// Walks the account's own people and not the requested ids, so an id that is no friend drops out
// and one listed twice adds no second entry. `targets` is dereferenced when `all` is false, so the
// caller must have made sure it is set, as ExecSendPn does.
std::vector<std::int64_t> ActionHandler::InvitedFriends(
    std::int64_t userId, bool all, const std::optional<std::vector<long long>>& targets) {
  std::vector<std::int64_t> invited;
  for (const SocialStore::Person& person : social_->People(userId)) {
    if (person.link != SocialStore::Link::Friend) continue;
    const bool chosen =
        all || std::find(targets->begin(), targets->end(), person.userId) != targets->end();
    if (chosen) invited.push_back(person.userId);
  }
  return invited;
}

// The reply is a bare encoded array, without the result block of an Answer. An ill-formed token
// gives an empty array, the same as a token with nothing waiting.
std::string ActionHandler::PollPush(std::string_view token) {
  ProtocolValue::Array messages;
  if (IsWellFormedPushToken(token)) {
    for (const PushQueue::Message& message : push_.Take(token)) {
      ProtocolValue map = ProtocolValue::MakeMap();
      for (const auto& [key, value] : message) map.Set(key, Answer::Text(value));
      messages.push_back(std::move(map));
    }
  }
  return engine::net::wire::ProtocolCodec::Encode(ProtocolValue::MakeArray(std::move(messages)));
}

}  // namespace daifugo::gameserver
