/*
 * Turns one named action and its request body into one packed answer. The constructor packs the
 * blocks that depend on the settings alone; Handle then deals with server-wide states, parses the
 * body and dispatches through actions_, and the chosen method fills the Answer it receives by
 * reference. The get_status path can create an account, while the other actions defined here start
 * with RequireAccount and stop when it returns nothing. SetError reports a request that cannot be
 * served, and SetResult reports the outcome of one that was understood, including refusals by
 * rule. An exception replaces the whole answer, so a half-filled one is not sent.
 */
#include "ActionHandler.h"

#include <exception>
#include <iostream>

#include "RandomText.h"
#include "RequestLog.h"
#include "SecretStore.h"
#include "TestSeeds.h"
#include "wire/GameServerDefine.h"
#include "wire/GameServerStatus.h"

namespace daifugo::gameserver {
namespace {

namespace status = engine::net::wire::GameServerStatus;
namespace define = engine::net::wire::GameServerDefine;

constexpr std::string_view kBadRequest = "リクエストが不正です。";
constexpr std::string_view kNoAccount = "アカウントが見つかりません。";
constexpr std::string_view kServerError = "サーバーでエラーが発生しました。";
constexpr std::string_view kMoved = "このアカウントは別の端末に引き継がれました。";
constexpr std::string_view kNewTermId = "端末IDを更新します。";
// A new account has no name yet: the client asks its user for one on the first start.
constexpr std::string_view kDefaultNickname = "";
constexpr std::string_view kBadNickname = "この名前は使用できません。";
constexpr std::string_view kIconLocked = "アイコンの変更は制限されています。";
constexpr std::string_view kNameLocked = "名前の変更は制限されています。";
constexpr std::string_view kNameOncePerDay =
    "名前の変更は１日１回までです。\r\nまた明日お試しください。";
constexpr std::string_view kIconOncePerDay =
    "アイコンの変更は１日１回までです。\r\nまた明日お試しください。";
// Reported to the client in the status answer; nothing in this file counts connections against it.
constexpr int kCcuLimit = 1000;
constexpr int kChatChainInterval = 3;
constexpr int kChatChainMax = 5;
constexpr std::size_t kPushTokensMax = 100000;
// A day's game reports of a keen player (a few dozen games with long logs), and of the players
// behind one address; bug reports are rarer still.
constexpr std::size_t kGameReportBytesPerAccount = 8 * 1024 * 1024;
// Eight times the account allowance, so eight accounts that each use their full 8 MiB exhaust
// their common address.
constexpr std::size_t kGameReportBytesPerAddress = 64 * 1024 * 1024;
constexpr std::size_t kBugReportBytesPerAccount = 256 * 1024;
// 4 MiB against 256 KiB leaves room for sixteen full account allowances behind one address.
constexpr std::size_t kBugReportBytesPerAddress = 4 * 1024 * 1024;

// Hearts refill one every 15 minutes up to five; the next refill is a date-time in 100-ns
// ticks since year 1, 0 when the hearts are full.
constexpr int kLifeMax = 5;
// The Unix epoch expressed in those ticks; NextHeartTicks adds Unix time to it.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr std::chrono::minutes kHeartRefill{15};

// Values go out as text even when they look like numbers, so a setting of "10" reaches the client
// as a string.
ProtocolValue TextMap(const std::map<std::string, std::string>& values) {
  ProtocolValue map = ProtocolValue::MakeMap();
  for (const auto& [key, value] : values) map.Set(key, Answer::Text(value));
  return map;
}

// A new name for a named account that counts against the daily limit: the first name of a new
// account and the name replacing one the operators rejected do not.
bool IsRename(const Account& account, const std::string& nickname) {
  // Sending the current name again is no rename either, so a client that repeats its upload does
  // not use up the day's change.
  return !account.nickname.empty() && !account.ngName && nickname != account.nickname;
}

// What one player may learn about another. The transfer code stays out because it is a credential
// for the account.
ProtocolValue PlayerEntry(const Account& account) {
  ProtocolValue entry = ProtocolValue::MakeMap();
  entry.Set("user_id", Answer::Number(account.userId));
  entry.Set("nickname", Answer::Text(account.nickname));
  entry.Set("friend_id", Answer::Text(account.friendId));
  entry.Set("user_code", Answer::Text(account.userCode));
  return entry;
}

}  // namespace

// The store and the settings are kept by reference and must outlive the handler. Settings that
// feed the packed blocks take effect only at construction, whereas those read per request, such as
// news, maintenance and versionUp, are looked up each time.
ActionHandler::ActionHandler(AccountStore& store, const ServerSettings& settings,
                             TicketSigner signTicket, Clock clock)
    : store_(store),
      settings_(settings),
      signTicket_(std::move(signTicket)),
      clock_(clock),
      words_(settings.wordList),
      push_(settings.pushQueueMax, kPushTokensMax),
      newAccounts_(settings.accountsPerMinute / 60.0, settings.accountsPerMinute),
      gameReportBytes_(kGameReportBytesPerAccount, kGameReportBytesPerAddress),
      bugReportBytes_(kBugReportBytesPerAccount, kBugReportBytesPerAddress) {
  // Maps the wire name of an action to its method. A new action needs a method with the Action
  // signature and an entry here; without the entry Handle answers that the action is unknown.
  actions_ = {
      {"get_status", &ActionHandler::GetStatus},
      {"exec_status", &ActionHandler::ExecStatus},
      {"get_can_change_status", &ActionHandler::GetCanChangeStatus},
      {"get_user_list", &ActionHandler::GetUserList},
      {"exec_message", &ActionHandler::ExecMessage},
      {"exec_game_report", &ActionHandler::ExecGameReport},
      {"get_ranking", &ActionHandler::GetRanking},
      {"get_ranking_result", &ActionHandler::GetRankingResult},
      {"exec_ranking", &ActionHandler::ExecRanking},
      {"get_inherit_code", &ActionHandler::GetInheritCode},
      {"exec_inherit", &ActionHandler::ExecInherit},
      {"get_icon", &ActionHandler::GetIcon},
      {"exec_icon", &ActionHandler::ExecIcon},
      {"exec_bugreport", &ActionHandler::ExecBugreport},
      {"exec_life", &ActionHandler::ExecLife},
      {"get_friend", &ActionHandler::GetFriend},
      {"exec_friend", &ActionHandler::ExecFriend},
      {"exec_black", &ActionHandler::ExecBlack},
      {"exec_check_word", &ActionHandler::ExecCheckWord},
      {"exec_regist_pn", &ActionHandler::ExecRegistPn},
      {"exec_unregist_pn", &ActionHandler::ExecUnregistPn},
      {"exec_send_pn", &ActionHandler::ExecSendPn},
  };
  records_ = std::make_unique<RecordActions>(settings_, clock_);
  // Packed here because these blocks are the same for every account, which spares each status
  // answer from building them again.
  systemTail_ = Answer::MakeSystemTail(TextMap(settings_.switches), TextMap(settings_.backward));
  defineBlock_ = Answer::Pack(DefineBlock());
  chatPhrases_ = Answer::Pack(ChatPhraseBlock());
  chatChain_ = Answer::Pack(ProtocolValue::MakeMap(
      {{"interval", Answer::Number(kChatChainInterval)}, {"max", Answer::Number(kChatChainMax)}}));
  social_ = std::make_unique<SocialStore>(settings_.dbPath);
  // Transfer codes are credentials: kept under keys from the secret, not in the database.
  if (!settings_.secretFile.empty()) {
    store_.ProtectInheritCodes(SecretStore::LoadOrCreate(settings_.secretFile));
  }
}

// The common start of successful, failed and refused answers. The configured offset shifts the
// reported time, and NextHeartTicks applies the same offset so that the client can compare the
// two.
Answer ActionHandler::NewAnswer() const {
  Answer answer;
  const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(clock_()) +
                   std::chrono::seconds(settings_.clockOffsetSeconds);
  answer.SetSystem(settings_.versionUp, now, systemTail_);
  return answer;
}

// Gives the same error as a body that fails to parse in Handle, but ignores the version,
// maintenance and error settings checked there.
std::string ActionHandler::Refuse() {
  Answer answer = NewAnswer();
  answer.SetError(status::kErrorError, kBadRequest);
  return answer.Pack();
}

// The order of the checks sets their priority: a required update hides maintenance, maintenance
// hides the configured error, and all three are answered without parsing the body.
std::string ActionHandler::Handle(std::string_view action, std::string_view bytes,
                                  std::string_view caller) {
  Answer answer = NewAnswer();
  // The system block already carries the update flag, so the answer goes out with neither result
  // nor error.
  if (settings_.versionUp) return answer.Pack();
  // The text is both switch and message: an empty string means no maintenance.
  if (!settings_.maintenance.empty()) {
    answer.SetError(status::kErrorMaintenance, settings_.maintenance);
    return answer.Pack();
  }
  // Works the same way; errorStatus has no effect while errorText is empty.
  if (!settings_.errorText.empty()) {
    answer.SetError(settings_.errorStatus, settings_.errorText);
    return answer.Pack();
  }
  std::string reason;
  std::optional<RequestBody> body = RequestBody::Parse(bytes, settings_.maxBodyBytes, &reason);
  if (!body) {
    answer.SetError(status::kErrorError, kBadRequest);
    return answer.Pack();
  }
  // Must come before the dispatch: MayCreateAccount takes an empty caller for an in-process one
  // and skips the rate limit.
  body->SetCaller(caller);
  // Logged before the lookup, so requests for unknown actions appear in the log too.
  if (settings_.logRequests) RequestLog::Write(action, *body);
  const auto found = actions_.find(action);
  if (found == actions_.end()) {
    answer.SetError(status::kErrorError, "不明なアクションです。(" + std::string(action) + ")");
    return answer.Pack();
  }
  try {
    (this->*found->second)(*body, answer);
  } catch (const std::exception& e) {
    std::cerr << "daifugo-gameserver: " << action << ": " << e.what() << "\n";
    // Starts afresh because the action may have set some fields before it threw. Only the answer
    // is discarded; changes the action already stored are not undone here.
    Answer failed = NewAnswer();
    failed.SetError(status::kErrorError, kServerError);
    return failed.Pack();
  }
  return answer.Pack();
}

// A moved account gets the same error as a missing one, so a device whose account was transferred
// has to go through get_status, where SettleDevice handles both cases. When this returns nothing
// the error is already set and the caller should just return.
std::optional<Account> ActionHandler::RequireAccount(const RequestBody& body, Answer& answer) {
  std::optional<Account> account = store_.FindByTermId(body.termId());
  if (!account || account->moved) {
    answer.SetError(status::kErrorError, kNoAccount);
    return std::nullopt;
  }
  return account;
}

void ActionHandler::GetStatus(const RequestBody& body, Answer& answer) {
  // No account is made on this path. The device receives an id and gets its account from a later
  // get_status that sends it.
  if (!IsWellFormedTermId(body.termId()) || TestSeeds::Renews(settings_, body.termId())) {
    std::string fresh;
    // Drawn again while taken, because accounts are found by this id and two devices with the same
    // one would share an account.
    do {
      fresh = RandomText::Hex(16);
    } while (store_.TermIdInUse(fresh));
    answer.SetResult(status::kResultNewTermId, kNewTermId);
    answer.Set("term_id_new", Answer::Text(fresh));
    return;
  }
  const std::optional<Account> account = SettleDevice(body, answer);
  if (!account) return;
  // The lists' reads see one moment of the file, in one short transaction.
  const SqliteReaders::Batch socialReads = social_->BatchReads();
  // Runs while socialReads is in scope, since its lifetime spans the reads. SettleDevice, which
  // may write, has finished before the batch opens.
  WriteStatusAnswer(*account, body, answer);
}

// Three outcomes: an account in use is returned as it is, a moved one yields the transfer notice
// or is detached, and a device without an account gets a new one if the rate limit allows.
std::optional<Account> ActionHandler::SettleDevice(const RequestBody& body, Answer& answer) {
  std::optional<Account> account = store_.FindByTermId(body.termId());
  if (account && account->moved) {
    // A missing "restart" counts as 0 and shows the notice; any other number, such as 1, confirms
    // that it was seen.
    if (body.Integer("restart").value_or(0) == 0) {
      answer.SetResult(status::kResultMoved, kMoved);
      return std::nullopt;
    }
    // The user has seen the transfer notice: this device starts a new account.
    store_.DetachDevice(account->userId);
    // Clearing the local copy leads into the creation branch below, after the old account has let
    // go of this device id.
    account.reset();
  }
  if (!account) {
    // Asked only when an account is really about to be created, because asking uses up part of the
    // caller's allowance.
    if (!MayCreateAccount(body)) {
      answer.SetError(status::kErrorError, kBadRequest);
      return std::nullopt;
    }
    // The empty name makes the first upload through ExecStatus a first name rather than a rename.
    account = store_.Create(body.termId(), kDefaultNickname);
    TestSeeds::OnCreate(store_, settings_, *account);
  }
  return account;
}

void ActionHandler::WriteStatusAnswer(const Account& account, const RequestBody& body,
                                      Answer& answer) {
  WriteStatus(account, answer);
  WriteSocial(account, body, answer);
  answer.SetResult(status::kResultOk, "");
}

// The limiter is keyed by caller address and built with a rate per second: 30 accounts a minute
// become 30 / 60.0 = 0.5. In-process callers never reach it.
bool ActionHandler::MayCreateAccount(const RequestBody& body) {
  return body.caller().empty() || newAccounts_.Take(body.caller());
}

// Combines the account's own data, values from the settings and the blocks packed earlier. It sets
// no result; WriteStatusAnswer does that once the social lists are written too.
void ActionHandler::WriteStatus(const Account& account, Answer& answer) {
  ProtocolValue::Map user;
  user.reserve(4);
  user.emplace_back("user_id", Answer::Number(account.userId));
  user.emplace_back("user_code", Answer::Text(account.userCode));
  user.emplace_back("friend_id", Answer::Text(account.friendId));
  // Signed anew for each status answer and sent as raw bytes, not as text.
  user.emplace_back(status::kOnlineTicketKey, ProtocolValue::Raw(signTicket_(account.userId)));
  answer.Set("user", ProtocolValue::MakeMap(std::move(user)));
  answer.Set("game", ProtocolValue::MakeMap({{"nickname", Answer::Text(account.nickname)},
                                             {"inherit_code", Answer::Text(account.inheritCode)}}));

  answer.Set("ccu_limit", Answer::Number(kCcuLimit));
  answer.Set("news", Answer::Text(settings_.news));
  // Reading does not mark the notices; that is left to exec_message, to which the client sends
  // back the ids. Without unread notices the "message" key is absent rather than empty.
  const std::vector<Notice> notices = store_.UnreadNotices(account.userId);
  if (!notices.empty()) {
    ProtocolValue messages = ProtocolValue::MakeMap();
    for (const Notice& notice : notices) {
      ProtocolValue entry = ProtocolValue::MakeMap();
      entry.Set("id", Answer::Number(notice.id));
      entry.Set("date", Answer::Text(notice.date));
      entry.Set("title", Answer::Text(notice.title));
      entry.Set("text", Answer::Text(notice.text));
      messages.Set(std::to_string(notice.id), std::move(entry));
    }
    answer.Set("message", std::move(messages));
  }
  answer.Set("ngname", Answer::Flag(account.ngName));
  answer.Set("icon_status", Answer::Number(account.iconStatus));
  answer.Set("lock_chat", Answer::Flag(account.lockChat));
  answer.Set("lock_time", Answer::Flag(account.lockTime));
  answer.Set("lock_name", Answer::Flag(account.lockName));
  answer.Set("lock_zenkoku", Answer::Flag(account.lockZenkoku));
  answer.Set("pn_token", Answer::Text(account.pnToken));

  answer.SetPacked("chat_chain", chatChain_);
  // The number of hearts comes from the settings, so it is the same for every account.
  answer.Set("life", ProtocolValue::MakeMap(
                         {{"num", Answer::Number(settings_.lifeNum)},
                          {"time_next", Answer::Number(NextHeartTicks(settings_.lifeNum))}}));

  answer.SetPacked("define", defineBlock_);
  // Fetched from the records on each answer, unlike the blocks packed in the constructor.
  answer.SetPacked("ranking_master", records_->MasterBlock());
}

// The refill time is not stored: it is always 15 minutes after the moment of this answer.
std::int64_t ActionHandler::NextHeartTicks(int hearts) const {
  if (hearts >= kLifeMax) return 0;
  // The cast fixes the unit at milliseconds whatever the platform clock uses, and adding seconds
  // and minutes keeps it. The factor in the return below depends on that.
  const auto next = std::chrono::time_point_cast<std::chrono::milliseconds>(clock_()) +
                    std::chrono::seconds(settings_.clockOffsetSeconds) + kHeartRefill;
  // One millisecond is 10,000 ticks. With the clock at the Unix epoch and no offset, 15 minutes
  // are 900,000 ms or 9,000,000,000 ticks, giving 621,355,977,000,000,000.
  return kUnixEpochTicks + next.time_since_epoch().count() * 10'000;
}

ProtocolValue ActionHandler::DefineBlock() const {
  std::map<std::string, std::string> values = {
      {std::string(define::kVersion), settings_.versionApp},
      {std::string(define::kRelayVersion), "1"},
      {std::string(define::kRelayTimeout), "10"},
      {std::string(define::kRelayProtocol), "1"},
      {std::string(define::kAppleJudgeVersion), "0.0.0"},
      {std::string(define::kReviewVersionAndroid), "99.0.0"},
      {std::string(define::kReviewVersionIos), "99.0.0"},
      {std::string(define::kAdMovieCheckFraud), "0"},
      {std::string(define::kSourceVersion), "0"},
  };
  // Configured values come last so that they win over the defaults: a configured kRelayTimeout of
  // "20" replaces "10". Keys without a default are added.
  for (const auto& [key, value] : settings_.define) values[key] = value;
  return TextMap(values);
}

// Stores the uploaded nickname if every rule allows it. A refusal by rule is a result that still
// carries the name, while a missing field is an error without it.
void ActionHandler::ExecStatus(const RequestBody& body, Answer& answer) {
  std::optional<Account> account = RequireAccount(body, answer);
  if (!account) return;
  const std::optional<std::string> nickname = body.Text("game", "nickname");
  if (!nickname) {
    answer.SetError(status::kErrorError, kBadRequest);
    return;
  }
  // The order matters: TakeProfileChange counts the change as it allows it, so it comes after the
  // checks that can refuse. A locked, malformed or forbidden name therefore costs the user
  // nothing.
  if (account->lockName) {
    answer.SetResult(status::kResultRefused, kNameLocked);
  } else if (!IsAcceptableNickname(*nickname)) {
    answer.SetResult(status::kResultRefused, kBadNickname);
  } else if (!words_.Accept(*nickname)) {
    // The client uploads whatever its name field holds: the word list applies here too.
    answer.SetResult(status::kResultRefused, kNgWord);
  } else if (IsRename(*account, *nickname) && !TakeProfileChange(account->userId, 2)) {
    answer.SetResult(status::kResultRefused, kNameOncePerDay);
  } else {
    store_.UpdateNickname(account->userId, *nickname);
    // Keeps the local copy in step with the store, so the answer below shows the new name here and
    // the old one after a refusal.
    account->nickname = *nickname;
    answer.SetResult(status::kResultOk, "");
  }
  // The client reads the name back whatever the result.
  ProtocolValue game = ProtocolValue::MakeMap();
  game.Set("nickname", Answer::Text(account->nickname));
  answer.Set("game", std::move(game));
}

// Only asks and counts nothing, so a positive answer reserves nothing: the change itself is
// checked again by ExecStatus or ExecIcon.
void ActionHandler::GetCanChangeStatus(const RequestBody& body, Answer& answer) {
  std::optional<Account> account = RequireAccount(body, answer);
  if (!account) return;
  // A missing "check_type" becomes 0, which matches no kind and ends as a bad request.
  const long long checkType = body.Integer("check_type").value_or(0);
  if (checkType == 1) {
    // The same value as kIconLock in ActionHandlerIcon.cpp, where ExecIcon refuses the upload; the
    // two must stay equal.
    const bool locked = account->iconStatus == 4;
    if (locked)
      answer.SetResult(status::kResultRefused, kIconLocked);
    else if (!AskProfileChange(account->userId, 1))
      answer.SetResult(status::kResultRefused, kIconOncePerDay);
    else
      answer.SetResult(status::kResultOk, "");
  } else if (checkType == 2) {
    const bool locked = account->lockName;
    if (locked)
      answer.SetResult(status::kResultRefused, kNameLocked);
    else if (!AskProfileChange(account->userId, 2))
      answer.SetResult(status::kResultRefused, kNameOncePerDay);
    else
      answer.SetResult(status::kResultOk, "");
  } else {
    answer.SetError(status::kErrorError, kBadRequest);
  }
}

// Looks players up either by friend id or by transfer name and code. The friend id takes
// precedence: when it is present the transfer fields are not read.
void ActionHandler::GetUserList(const RequestBody& body, Answer& answer) {
  if (!RequireAccount(body, answer)) return;
  std::vector<Account> found;
  if (const auto friendId = body.Text("target_friend_id")) {
    // A malformed id is treated like an unknown one: the result is OK with no list, not an error.
    if (IsDecimal(*friendId, 16)) {
      if (auto account = store_.FindByFriendId(*friendId); account && !account->moved) {
        found.push_back(*account);
      }
    }
  } else {
    const auto name = body.Text("target_inherit_name");
    const auto code = body.Text("target_inherit_code");
    if (!name || !code) {
      answer.SetError(status::kErrorError, kBadRequest);
      return;
    }
    // Filled by FindByInherit with the reason for finding nothing, which goes to the client as the
    // text of an OK result.
    std::string miss;
    found = FindByInherit(body, *name, *code, &miss);
    if (found.empty()) {
      answer.SetResult(status::kResultOk, miss);
      return;
    }
  }
  // With no match "user_list" is left out instead of being sent empty.
  if (!found.empty()) {
    ProtocolValue list = ProtocolValue::MakeMap();
    for (std::size_t i = 0; i < found.size(); ++i) {
      // The keys are positions, "0", "1" and so on, not user ids.
      list.Set(std::to_string(i), PlayerEntry(found[i]));
    }
    answer.Set("user_list", std::move(list));
  }
  answer.SetResult(status::kResultOk, "");
}

void ActionHandler::ExecMessage(const RequestBody& body, Answer& answer) {
  std::optional<Account> account = RequireAccount(body, answer);
  if (!account) return;
  const std::optional<std::vector<std::string>> ids = body.TextArray("target_message_id");
  if (!ids) {
    answer.SetError(status::kErrorError, kBadRequest);
    return;
  }
  // All ids are checked before the store is touched, so one bad id rejects the request and no
  // notice is marked.
  std::vector<std::int64_t> numbers;
  for (const std::string& id : *ids) {
    // The limit of 18 keeps std::stoll from overflowing: the largest 64-bit value has 19 digits.
    if (!IsDecimal(id, 18)) {
      answer.SetError(status::kErrorError, kBadRequest);
      return;
    }
    numbers.push_back(std::stoll(id));
  }
  // The ids come from the client, so the account's own id is passed along with them.
  store_.MarkNoticesRead(account->userId, numbers);
  answer.SetResult(status::kResultOk, "");
}

}  // namespace daifugo::gameserver
