#pragma once
// The game server's actions: one request body in, one packed answer out. Independent of the
// HTTP front so that it can be driven directly.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "AccountStore.h"
#include "Answer.h"
#include "InheritLimiter.h"
#include "PushQueue.h"
#include "RateLimiter.h"
#include "RateLimiterQuota.h"
#include "RecordActions.h"
#include "RequestBody.h"
#include "ServerSettings.h"
#include "SocialStore.h"
#include "WordCheck.h"

namespace daifugo::gameserver {

class ActionHandler {
 public:
  using TicketSigner = std::function<std::string(std::int64_t userId)>;
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  ActionHandler(AccountStore& store, const ServerSettings& settings, TicketSigner signTicket,
                Clock clock = std::chrono::system_clock::now);

  // The packed answer to `action` with request `body` from the client at address `caller`
  // (empty in-process). Never throws for bad input.
  std::string Handle(std::string_view action, std::string_view body, std::string_view caller = {});
  // The answer when the body was refused before it was read (for instance too large).
  std::string Refuse();
  // The answer to a device's "POST /push/poll" with its token (outside the game protocol): a
  // MessagePack array of the data maps queued for it, which are forgotten once handed out.
  std::string PollPush(std::string_view token);

 private:
  // The refusal of a text with a listed word (the word check and a name upload).
  static constexpr std::string_view kNgWord = "使用できない言葉が含まれています。";
  using Action = void (ActionHandler::*)(const RequestBody&, Answer&);

  Answer NewAnswer() const;
  void GetStatus(const RequestBody& body, Answer& answer);
  // The device's account: its own, or a new one for a device that has none or a moved one;
  // nothing with the answer's result or error set.
  std::optional<Account> SettleDevice(const RequestBody& body, Answer& answer);
  // The status answer of an account in use.
  void WriteStatusAnswer(const Account& account, const RequestBody& body, Answer& answer);
  void ExecStatus(const RequestBody& body, Answer& answer);
  void GetCanChangeStatus(const RequestBody& body, Answer& answer);
  void GetUserList(const RequestBody& body, Answer& answer);
  void ExecMessage(const RequestBody& body, Answer& answer);
  // The match records' actions (ActionHandlerRecords.cpp).
  void ExecGameReport(const RequestBody& body, Answer& answer);
  void GetRanking(const RequestBody& body, Answer& answer);
  void GetRankingResult(const RequestBody& body, Answer& answer);
  void ExecRanking(const RequestBody& body, Answer& answer);
  // The client's own features, one file each: the transfer (ActionHandlerTransfer.cpp), icons
  // (ActionHandlerIcon.cpp), bug reports and hearts (ActionHandlerReport.cpp).
  void GetInheritCode(const RequestBody& body, Answer& answer);
  void ExecInherit(const RequestBody& body, Answer& answer);
  // The accounts of a transfer code (moved ones left out); none with *miss set to the text
  // that says why.
  std::vector<Account> FindByInherit(const RequestBody& body, const std::string& name,
                                     const std::string& code, std::string* miss);
  void GetIcon(const RequestBody& body, Answer& answer);
  void ExecIcon(const RequestBody& body, Answer& answer);
  void ExecBugreport(const RequestBody& body, Answer& answer);
  void ExecLife(const RequestBody& body, Answer& answer);
  // Profile changes and the word check (ActionHandlerProfile.cpp).
  void ExecCheckWord(const RequestBody& body, Answer& answer);
  // The once-a-day limit of a profile change of that kind (1 icon, 2 name), as asked by
  // "get_can_change_status": false (refused) when one was counted today.
  bool AskProfileChange(std::int64_t userId, int kind);
  // Counts a change about to be stored; false (refused) for a second change today.
  bool TakeProfileChange(std::int64_t userId, int kind);
  std::string Today() const;
  // Friends and blocks (ActionHandlerSocial.cpp).
  void GetFriend(const RequestBody& body, Answer& answer);
  void ExecFriend(const RequestBody& body, Answer& answer);
  void ExecBlack(const RequestBody& body, Answer& answer);
  // The checked "target_user_id" of an existing other account, or nothing with the answer's
  // error or refusal set.
  std::optional<std::int64_t> RequireTarget(const Account& account, const RequestBody& body,
                                            Answer& answer);
  // Applies one friend change; the refusal text, empty when done.
  std::string_view ChangeFriend(std::int64_t me, std::int64_t other, long long type);
  // A list with its current stamp, left out when `sent` is that stamp.
  void WriteFriendList(std::int64_t userId, const std::string& stamp,
                       const std::optional<std::string>& sent, Answer& answer);
  void WriteBlockList(std::int64_t userId, const std::string& stamp,
                      const std::optional<std::string>& sent, Answer& answer);
  // Push tokens and invitations (ActionHandlerPush.cpp).
  void ExecRegistPn(const RequestBody& body, Answer& answer);
  void ExecUnregistPn(const RequestBody& body, Answer& answer);
  void ExecSendPn(const RequestBody& body, Answer& answer);
  // The user's friends an invitation goes to: all, or those among `targets`.
  std::vector<std::int64_t> InvitedFriends(std::int64_t userId, bool all,
                                           const std::optional<std::vector<long long>>& targets);
  // Now as "YYYY-MM-DD HH:MM:SS" in the server's local time.
  std::string LocalDate() const;
  // The status answer's lists and chat phrases.
  void WriteSocial(const Account& account, const RequestBody& body, Answer& answer);

  // The account of the requesting device, or nothing with an error block set.
  std::optional<Account> RequireAccount(const RequestBody& body, Answer& answer);
  void WriteStatus(const Account& account, Answer& answer);
  // The status answer's next heart refill for this many hearts.
  std::int64_t NextHeartTicks(int hearts) const;
  ProtocolValue DefineBlock() const;
  // The chat phrases of the status answer.
  ProtocolValue ChatPhraseBlock() const;
  // Whether the caller may have one more new account now (in-process callers always may).
  bool MayCreateAccount(const RequestBody& body);

  AccountStore& store_;
  const ServerSettings& settings_;
  TicketSigner signTicket_;
  Clock clock_;
  std::map<std::string, Action, std::less<>> actions_;
  std::unique_ptr<RecordActions> records_;
  std::unique_ptr<SocialStore> social_;
  // The answers' blocks that follow from the settings alone, packed once.
  Answer::SystemTail systemTail_;
  Answer::Packed defineBlock_;
  Answer::Packed chatPhrases_;
  Answer::Packed chatChain_;
  WordCheck words_;
  PushQueue push_;
  InheritLimiter inheritLimiter_;
  RateLimiter newAccounts_;
  // The bytes of game reports and bug reports each account and address may store a day.
  RateLimiterQuota gameReportBytes_;
  RateLimiterQuota bugReportBytes_;
};

}  // namespace daifugo::gameserver
