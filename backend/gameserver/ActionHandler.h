#pragma once
// The game server's actions: one request body in, one packed answer out. Independent of the
// HTTP front so that it can be driven directly.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "AccountStore.h"
#include "Answer.h"
#include "RateLimiter.h"
#include "RequestBody.h"
#include "ServerSettings.h"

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

 private:
  using Action = void (ActionHandler::*)(const RequestBody&, Answer&);

  Answer NewAnswer() const;
  void GetStatus(const RequestBody& body, Answer& answer);
  void ExecStatus(const RequestBody& body, Answer& answer);
  void GetCanChangeStatus(const RequestBody& body, Answer& answer);
  void GetUserList(const RequestBody& body, Answer& answer);
  void ExecMessage(const RequestBody& body, Answer& answer);

  // The account of the requesting device, or nothing with an error block set.
  std::optional<Account> RequireAccount(const RequestBody& body, Answer& answer);
  void WriteStatus(const Account& account, Answer& answer);
  ProtocolValue DefineBlock() const;
  // Whether the caller may have one more new account now (in-process callers always may).
  bool MayCreateAccount(const RequestBody& body);

  AccountStore& store_;
  const ServerSettings& settings_;
  TicketSigner signTicket_;
  Clock clock_;
  std::map<std::string, Action, std::less<>> actions_;
  RateLimiter newAccounts_;
};

}  // namespace daifugo::gameserver
