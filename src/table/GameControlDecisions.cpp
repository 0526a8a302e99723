// The table controller's answers to the engine's questions. Exactly one client decides each
// seat: the user his own seat through the hand input, the master client's computer players
// the computer seats and the seats of players who left; every other client takes the seat's
// decision from its inbox. Each decision is checked before the engine sees it, logged, and,
// when made here, sent to the other clients.
#include <algorithm>
#include <optional>
#include <random>

#include "engine/Random.h"
#include "engine/Time.h"
#include "foundation/ui/DialogInfomation.h"
#include "services/Ads.h"
#include "services/GameServer.h"
#include "services/Records.h"
#include "services/RoomMember.h"
#include "services/Services.h"
#include "table/ActionTimer.h"
#include "table/GameControl.h"
#include "table/GameManager.h"
#include "table/GamePlayer.h"
#include "table/SeatDecisionCheck.h"
#include "table/UserInput.h"

namespace daifugo {
namespace {

using Action = DfGame::Action;
using GetCardsType = DfGame::GetCardsType;

// Computer players count as not online: the master decides their seats.
bool HumanOnline(const table::GamePlayer& gp) {
  return gp.isOnline() && !gp.isNpc();
}

bool IsExchange(GetCardsType type) {
  return type == GetCardsType::SWAP || type == GetCardsType::SWAP_HINMIN;
}

// How long the master waits for a remote human's decision before it decides the seat as for
// a player who left: the longest his own client can take before its time bank answers (the
// bank's floor-raised maximum, and a revolution question after the turn), plus the way over
// the relay. Without a time limit the owner's inactivity watchdog is his only limit.
std::optional<double> SeatWaitLimit(const DfRule& rule) {
  if (rule.isAllotedTimeInfinisy()) return std::nullopt;
  constexpr double kBankExtra = 5;
  constexpr double kQuestion = 5;
  constexpr double kRelayMargin = 5;
  const double allotted = std::max<double>(rule.GetAllottedTime(), ActionTimer::kLockedTimeAddMax);
  return allotted + kBankExtra + kQuestion + kRelayMargin;
}

std::string LaterDecisionText(const char* queue, int32_t later, int32_t actionId) {
  return std::string(queue) + ".actionId=" + std::to_string(later) +
         " > actionId=" + std::to_string(actionId);
}

}  // namespace

DfGame::Action GameControl::getAction(int actionId, DfPlayer& player, DfMeld& meld,
                                      bool& doKakumei) {
  doKakumei = true;
  table::GamePlayer& gp = gameManager_->GetGamePlayer(player);
  DfMeld inboxMeld;
  const DfMeld* chosen = nullptr;
  bool send = false;
  const Action a = DecideTurn(actionId, player, gp, inboxMeld, chosen, doKakumei, send);
  if (a == Action::THINKING) return a;
  if (!table::SeatDecisionCheck::IsEnableAction(*game_, a, chosen, player)) {
    RefuseDecision("Disable Action:" + DfGame::ActionName(a) +
                       ",meld=" + (chosen ? chosen->ToString() : std::string("null")),
                   gp);
    return Action::THINKING;
  }
  if (send && a == Action::PASS) gameManager_->SendActionPass(actionId, gp);
  if (send && a == Action::MELD) gameManager_->SendActionMeld(actionId, *chosen, doKakumei, gp);
  const bool user = IsUser(&player);
  const float spent =
      user && userInput && userInput->actionTimer ? userInput->actionTimer->GetSpentTime() : 0.0f;
  if (const services::RoomMember* member = gp.info()) {
    services::Services::Record().AddAction(a, a == Action::MELD ? chosen : nullptr, *member, spent);
  }
  std::string line = "seat " + std::to_string(player.id) + " " + DfGame::ActionName(a);
  if (a == Action::MELD) line.append(" ").append(chosen->ToString());
  Log(std::move(line));
  if (a == Action::MELD) meld = *chosen;
  return a;
}

DfGame::Action GameControl::DecideTurn(int actionId, DfPlayer& player, table::GamePlayer& gp,
                                       DfMeld& inboxMeld, const DfMeld*& chosen, bool& doKakumei,
                                       bool& send) {
  const bool user = IsUser(&player);
  if (const std::optional<int32_t> later = gp.DropLaterActions(actionId)) {
    // What a client sent ahead of its seat's turn is refused like any impossible decision.
    RefuseDecision(LaterDecisionText("actionData", *later, actionId), gp);
  }
  if (!gp.isActionEmpty()) {
    const Action a = gp.DequeueAction(actionId, inboxMeld, doKakumei);
    if (a == Action::MELD) chosen = &inboxMeld;
    if (a == Action::PASS && !user && HumanOnline(gp)) {
      // A remote human's pass is shown after a short, random moment of his turn.
      const double d = GetDelayPass(player);
      if (d > 0) {
        gp.InsertActionPass(actionId);
        loop_.PushWaitDelayPass(d);
        return Action::THINKING;
      }
    }
    if (a != Action::THINKING) return a;
  }
  if (!user) {
    if (!IsSeatDecidedHere(gp)) {
      WaitForSeat(gp, [&gp] { return gp.isActionEmpty(); });
      return Action::THINKING;
    }
    const Action a = AiOf(player).getAction(chosen);
    doKakumei = true;
    send = true;
    // The computer player's meld comes from the seat's own pool.
    if (a == Action::MELD && chosen) game_->AnswerOwnMeld(chosen, AiOf(player).AnswerPosition());
    return a;
  }
  const Action a = UserTurn(player, gp, chosen, doKakumei);
  send = a == Action::PASS || a == Action::MELD;
  return a;
}

DfGame::Action GameControl::UserTurn(DfPlayer& player, table::GamePlayer& gp, const DfMeld*& chosen,
                                     bool& doKakumei) {
  if (!userInput) return Action::THINKING;
  const Action a = userInput->GetAction(chosen);
  if (a == Action::THINKING) {
    userInput->StartInputAction(*game_, player, &gp);
    loop_.Push(Phase::INPUT_ACTION);
    return a;
  }
  if (a != Action::MELD || !chosen || !game_->rule.kakumeiConfirm ||
      !game_->checkKakumei(*chosen)) {
    return a;
  }
  const UserInput::KakumeiSentaku answer = userInput->kaumeiSentaku();
  if (answer != UserInput::KakumeiSentaku::Thinking) {
    doKakumei = answer == UserInput::KakumeiSentaku::Yes;
    userInput->kaumeiSentaku(UserInput::KakumeiSentaku::Thinking);
    return a;
  }
  // The meld is shown first; the question follows once it has landed, and the engine asks
  // again for the same meld with the answer.
  Meld(*chosen);
  loop_.Push(Phase::ANIME);
  loop_.OnAnimeFinish([this, inbox = &gp] {
    if (!userInput) return;
    userInput->StartKakumeiSentaku(inbox);
    loop_.Push(Phase::INPUT_ACTION);
  });
  chosen = nullptr;
  return Action::THINKING;
}

std::optional<DfGame::CardList> GameControl::getCards(int actionId, DfPlayer& player, int num,
                                                      GetCardsType type) {
  table::GamePlayer& gp = gameManager_->GetGamePlayer(player);
  if (const std::optional<int32_t> later = gp.DropLaterCards(actionId)) {
    RefuseDecision(LaterDecisionText("cardsData", *later, actionId), gp);
  }
  bool send = false;
  std::optional<DfGame::CardList> cards;
  if (IsExchange(type)) {
    // The engine logs each exchange answer when it takes it, asking the seats in rank order
    // pass after pass; answers handed over in any other order would log another replay than
    // the other clients'. So answers made here wait in the seat's inbox too, and each goes to
    // the engine only once every seat asked before it in the pass has answered.
    if (!gp.HasCards(actionId, type) && (IsUser(&player) || IsSeatDecidedHere(gp))) {
      std::optional<DfGame::CardList> own = DecideCards(player, gp, num, type, send);
      if (own && send) gameManager_->SendGetCards(actionId, type, *own, gp);
      if (own) gp.EnqueueCards(actionId, type, *own);
      send = false;
    } else if (!gp.HasCards(actionId, type)) {
      DecideCards(player, gp, num, type, send);  // the wait for the seat
    }
    if (!exchangeOrder_.Admit(player.id, gp.HasCards(actionId, type))) return std::nullopt;
    cards = gp.DequeueCards(actionId, type);
  } else {
    if (!gp.isCardsEmpty()) cards = gp.DequeueCards(actionId, type);
    if (!cards) cards = DecideCards(player, gp, num, type, send);
  }
  if (!cards) return std::nullopt;
  const std::string refusal =
      table::SeatDecisionCheck::CardsRefusal(*game_, player, num, type, *cards);
  if (!refusal.empty()) {
    RefuseDecision("Disable Cards,cards=" + DfCard::ArrayToString(*cards) + " (" + refusal + ")",
                   gp);
    return std::nullopt;
  }
  if (send) gameManager_->SendGetCards(actionId, type, *cards, gp);
  const float spent = IsUser(&player) && userInput && userInput->actionTimer
                          ? userInput->actionTimer->GetSpentTime()
                          : 0.0f;
  if (const services::RoomMember* member = gp.info()) {
    services::Services::Record().AddCards(type, num, *cards, *member, spent);
  }
  Log("seat " + std::to_string(player.id) + " cards " + std::to_string(static_cast<int>(type)) +
      " " + DfCard::ArrayToString(*cards));
  return cards;
}

std::optional<DfGame::CardList> GameControl::DecideCards(DfPlayer& player, table::GamePlayer& gp,
                                                         int num, GetCardsType type, bool& send) {
  if (!IsUser(&player)) {
    if (!IsSeatDecidedHere(gp)) {
      if (IsExchange(type) && dialogInfomation && !(userInput && userInput->isWaitInput())) {
        dialogInfomation->OpenSwapWait();
      }
      WaitForSeat(gp, [&gp] { return gp.isCardsEmpty(); });
      return std::nullopt;
    }
    send = true;
    return AiOf(player).getCards(num, type);
  }
  if (!userInput) return std::nullopt;
  if (userInput->isWaitInput()) {
    loop_.Push(Phase::INPUT_ACTION);
    return std::nullopt;
  }
  std::optional<UserInput::Cards> chosen = userInput->ClearResult(type);
  if (!chosen) {
    StartInputCards(type, num, player);
    return std::nullopt;
  }
  send = true;
  return DfGame::CardList(chosen->begin(), chosen->end());
}

bool GameControl::IsSeatDecidedHere(const table::GamePlayer& gp) const {
  if (HumanOnline(gp)) {
    const services::RoomMember* member = gp.info();
    return member && member->uniqueId() == online().GetUniqueId() && !online().IsAudience();
  }
  return online().IsMasterClient();
}

void GameControl::WaitForSeat(table::GamePlayer& gp, std::function<bool()> waiting) {
  const table::GamePlayer::WaitStart since =
      gp.WaitingSince(game_->GetActionId(), {engine::Time::time(), gameManager_->WallNow()});
  const std::optional<double> limit = SeatWaitLimit(game_->rule);
  loop_.PushWaitOtherPlayer([this, &gp, waiting = std::move(waiting), since, limit] {
    if (!waiting() || IsSeatDecidedHere(gp)) return false;
    if (limit && engine::Time::time() - since.game > *limit &&
        gameManager_->WallNow() - since.wall > *limit) {
      CloseSilentSeat(gp);
    }
    return true;
  });
}

void GameControl::CloseSilentSeat(table::GamePlayer& gp) {
  const services::RoomMember* member = gp.info();
  if (!online().IsMasterClient() || !member || !HumanOnline(gp) ||
      member->uniqueId() == online().GetUniqueId() || !gp.EndWait()) {
    return;
  }
  // His own client would have answered by now; the seat goes to the computer player once the
  // relay reports him gone.
  Log("seat " + std::to_string(gp.seatId()) + " silent: closing " +
      std::to_string(member->uniqueId()));
  online().CloseConnection(member->netPlayer());
}

double GameControl::GetDelayPass(const DfPlayer& player) {
  const DfMeld* last = game_->MeldLast();
  if (last && static_cast<int>(last->cards.size()) > player.HandCount()) return 0;
  const double r = engine::Random::value();
  return std::max(0.0, r - (engine::Time::time() - timeOfStartAction_));
}

void GameControl::RefuseDecision(const std::string& text, table::GamePlayer& gp) {
  Log("refused " + text);
  services::Services::Server().AddBugLog(CreateBugReport(text));
  CloseConnectionIfMaster(gp);
}

void GameControl::CloseConnectionIfMaster(table::GamePlayer& gp) {
  const services::RoomMember* member = gp.info();
  const bool remoteHuman = member && !gp.isNpc() && member->uniqueId() != online().GetUniqueId();
  // A human's refused decision is dropped; one still queued after he left is his too, and the
  // master's computer player decides the seat instead.
  if (online().IsMasterClient() && remoteHuman && HumanOnline(gp)) {
    online().CloseConnection(member->netPlayer());
    return;
  }
  if (remoteHuman) return;
  // A decision this client or the master made for a seat it decides: the table cannot go on.
  services::Services::Server().LoadLevelInGame("");
  Fail("a refused decision for a seat decided here");
}

// ---- the user's choices ----

int GameControl::GetSwapNum(DfGameRank rank) {
  switch (rank) {
    case DfGameRank::NONE:
    case DfGameRank::HEIMIN:
      return 0;
    case DfGameRank::DAIFUGO:
    case DfGameRank::DAIHINMIN:
      return 2;
    case DfGameRank::FUGO:
    case DfGameRank::HINMIN:
      return 1;
  }
  throw std::invalid_argument(std::string("rank=") + RankName(rank));
}

void GameControl::StartSwap() {
  DfPlayer* seat = nullptr;
  for (DfPlayer* p : players_) {
    if (IsUser(p)) seat = p;
  }
  if (!seat || !userInput) return;
  const DfGameRank rank = game_->getRankZenkai(seat);
  const int n = GetSwapNum(rank);
  switch (rank) {
    case DfGameRank::DAIFUGO:
    case DfGameRank::FUGO:
      if (game_->rule.swapType != DfRule::EnumSwapType::MORAU_WATASU) {
        StartInputCards(GetCardsType::SWAP, n, *seat);
      }
      break;
    case DfGameRank::HINMIN:
    case DfGameRank::DAIHINMIN:
      if (game_->rule.chooseDaihinmin) {
        StartInputCards(GetCardsType::SWAP_HINMIN, n, *seat);
      } else {
        const DfGame::CardList given = game_->getCardsHinmin(*seat, n);
        userInput->StartSwapHinminWithoutResult(UserInput::Cards(given.begin(), given.end()));
        loop_.Push(Phase::INPUT_ACTION);
      }
      break;
    case DfGameRank::HEIMIN:
      if (dialogInfomation) dialogInfomation->OpenSwap(n);
      break;
    case DfGameRank::NONE:
      break;
  }
}

void GameControl::StartInputCards(GetCardsType type, int num, DfPlayer& playerUser) {
  if (!userInput) return;
  table::GamePlayer* gp = &gameManager_->GetGamePlayer(playerUser);
  auto removeWait = [this] { loop_.RemovePhase(Phase::WAIT_OTHER_PLAYER); };
  switch (type) {
    case GetCardsType::SWAP:
      userInput->StartSwapFugo(num, playerUser, gp, removeWait);
      break;
    case GetCardsType::_7WATASHI:
      userInput->StartWatasu(num, game_->rule.watashiNumManual, gp);
      break;
    case GetCardsType::_10SUTE:
      userInput->StartSuteru(num, game_->rule.suteNumManual, gp);
      break;
    case GetCardsType::_12BOMBER:
      userInput->StartBomber(num, gp);
      break;
    case GetCardsType::SWAP_HINMIN:
      userInput->StartSwapHinmin(num, playerUser, gp, game_->rule.swapWithoutJk, removeWait);
      break;
  }
  loop_.Push(Phase::INPUT_ACTION);
}

}  // namespace daifugo
