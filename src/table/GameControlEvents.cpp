// The table controller's answers to what the engine reports: every event becomes view
// changes and banners queued on the animation chain, held by the ANIME phase so the engine
// goes on only once the table has shown what happened.
#include <algorithm>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/DialogInfomation.h"
#include "services/Ads.h"
#include "services/GameServer.h"
#include "services/Records.h"
#include "services/Services.h"
#include "services/Social.h"
#include "table/GameControl.h"
#include "table/GameManager.h"
#include "table/UserInput.h"

namespace daifugo {
namespace {

using EventId = DfGame::EventId;
using FieldStatus = DfGame::FieldStatus;

// Events whose only table effect is a field-status mark and its banner.
bool IsFieldChange(EventId id) {
  // These are exactly the ids AddPopupFieldStatus has a case for. An id added here without a case
  // there makes its queued step throw std::invalid_argument as soon as a field-status view exists.
  switch (id) {
    case EventId::KAKUMEI:
    case EventId::KAKUMEI_GAESHI:
    case EventId::JBACK:
    case EventId::SHIBARI_SUIT:
    case EventId::SHIBARI_NUMBER:
    case EventId::SHIBARI_GEKI:
    case EventId::JRETURN:
    case EventId::_9REVERSE:
    case EventId::_12REVERSE:
    case EventId::_999:
    case EventId::_666:
    case EventId::_777:
      return true;
    default:
      return false;
  }
}

// ChoiceBanner relies on this list: it tests for the first two ids and treats whatever is left as
// _12BOMBER.
bool IsChoice(EventId id) {
  return id == EventId::_7WATASHI || id == EventId::_10SUTE || id == EventId::_12BOMBER;
}

// Copies the raw pointers out, so callers can empty or refill the hand while still walking the
// sprites. Empty slots are dropped, so the result may be shorter than the hand.
std::vector<CardSprite*> SpritesOf(const TefudaView& hand) {
  std::vector<CardSprite*> sprites;
  for (const auto& sprite : hand.cards()) {
    if (sprite) sprites.push_back(sprite.get());
  }
  return sprites;
}

}  // namespace

// Dispatches in two stages. Events with their own handler return from the switch; the rest fall
// through to the banner branches below, which queue their work and share one ANIME push.
void GameControl::onEvent(EventId id) {
  const int value = static_cast<int>(id);
  // Only 1 to 39 pass: 0 and 40 are dropped silently, before the name lookup and the log.
  if (value < 1 || value > 39) return;
  Log("event " + DfGame::EventName(id));
  switch (id) {
    case EventId::INIT_ROUND:
      OnInitRound();
      return;
    case EventId::START_ROUND:
      OnStartRound();
      return;
    case EventId::START_SWAP:
      // The exchange order is reset before StartSwap runs, so nothing from an earlier exchange is
      // carried into this one.
      exchangeOrder_.Reset();
      services::Services::Record().AddStartSwap(*game_, online().Players());
      StartSwap();
      return;
    case EventId::START_TURN:
      OnStartTurn();
      return;
    case EventId::MELD:
      // Without a last meld the event changes nothing and no phase is pushed.
      if (const DfMeld* meld = game_->MeldLast()) Meld(*meld);
      return;
    case EventId::PASS:
      SoundManager::PlaySe(sePass);
      // The sign is set at once instead of being queued, and no ANIME phase is pushed for it. It
      // stays until OnClearField or a later meld of the same seat sets it back to None.
      if (game_->playerCurrent) PanelOf(*game_->playerCurrent).SetSign(PlayerInfoView::Sign::Pass);
      return;
    case EventId::SKIP:
      SoundManager::PlaySe(seSkip);
      if (game_->playerCurrent) PanelOf(*game_->playerCurrent).SetSign(PlayerInfoView::Sign::Skip);
      return;
    case EventId::END_TURN:
      OnEndTurn();
      return;
    case EventId::CLEAR_FIELD:
      OnClearField();
      return;
    case EventId::END_ROUND:
      // The record is taken before EndRound starts tearing the table down.
      services::Services::Record().AddEndRound(*game_, online().Players());
      EndRound();
      return;
    default:
      break;
  }
  if (IsFieldChange(id)) {
    // The id is captured by value because the step runs after this call has returned. The game
    // state it shows is therefore read when the step runs, not when the event arrives.
    loop_.Enqueue([this, id] { AddPopupFieldStatus(id); });
  } else if (IsChoice(id)) {
    ChoiceBanner(id);
  } else {
    loop_.Enqueue([this, id] { Banner(id, false); });
    // A separate step queued behind the banner, so the hands change places only after the banner's
    // step.
    if (id == EventId::TENPEN) loop_.Enqueue([this] { Tenpen(); });
  }
  loop_.Push(Phase::ANIME);
}

void GameControl::OnInitRound() {
  // Marks and background are reset right away, while the deal itself waits in the chain.
  if (fieldStatus) {
    fieldStatus->Clear();
    fieldStatus->ChangeBgColor(false);
  }
  loop_.Enqueue([this] {
    SetPlayersRank();
    // seats and views are filled in the same order, so entry i of one belongs to entry i of the
    // other when the pile deals.
    std::vector<const DfPlayer*> seats(players_.begin(), players_.end());
    std::vector<PlayerInfoView*> views;
    for (const DfPlayer* seat : seats) {
      PlayerInfoView& panel = PanelOf(*seat);
      panel.tefuda->Clear();
      views.push_back(&panel);
    }
    pile->Deal(false, seats, views, game_->cardsBlind);
    // Input is set up only when the deal's animation has finished. A spectator gets it with false.
    loop_.OnAnimeFinish([this] {
      if (userInput) userInput->Init(!online().IsAudience());
    });
  });
  loop_.Push(Phase::ANIME);
}

void GameControl::OnStartRound() {
  services::Services::Record().AddStartRound(*game_, online().Players());
  // No turn has ended yet in this round, so the first OnStartTurn hands over null instead of a
  // seat left from the round before.
  playerInfoLast_ = nullptr;
  services::Services::Friends().EnqueueSystemMessage(std::to_string(game_->roundCount) +
                                                     "ラウンドを開始しました。");
  Banner(EventId::START_ROUND, false);
  for (const auto& panel : panels) {
    if (panel) panel->OnStartRound();
  }
  // A spectator may look at the seats' hands unless he is being asked to take a seat.
  changableUserView_ = ChangableUserViewAudience();
  // With the user to begin, no ANIME phase is added here. IsUser returns false for null, so a
  // round without a current player still gets one.
  if (!IsUser(game_->playerCurrent)) loop_.Push(Phase::ANIME);
}

void GameControl::OnStartTurn() {
  DfPlayer* current = game_->playerCurrent;
  if (!current) return;
  // The cursor flies over from the seat whose turn ended last; the signs of the other seats
  // stay until the field clears.
  PanelOf(*current).OnStartTurn(loop_.animeTweens(), playerInfoLast_.get());
  // Taken for every turn with a current player, whether or not the user is the one to act.
  timeOfStartAction_ = engine::Time::time();
  // Three conditions must hold: the turn belongs to the user's seat, he may still act in it, and
  // the input object exists. Otherwise the turn gets the ANIME phase alone.
  if (IsUser(current) && CanUserAction() && userInput) {
    userInput->StartInputAction(*game_, *current, gameManager_->playerUser());
    loop_.Push(Phase::INPUT_ACTION);
  }
  loop_.Push(Phase::ANIME);
}

void GameControl::OnEndTurn() {
  DfPlayer* current = game_->playerCurrent;
  if (!current) return;
  PlayerInfoView& panel = PanelOf(*current);
  // The flag is false when the same seat plays next. If seat 2 ends its turn and playerNext is
  // seat 2 again, the panel is told that the turn does not move on.
  panel.OnEndTurn(loop_.animeTweens(), current != game_->playerNext);
  // Remembered for the next OnStartTurn, which passes this panel on as the cursor's starting
  // point. ChangeUserViewSub re-points it when seats move to other panels.
  playerInfoLast_ = &panel;
  loop_.Push(Phase::ANIME);
}

void GameControl::OnClearField() {
  // RemoveAll may return null, in which case no tween joins the chain. The finish callback is
  // registered either way.
  if (MyTween* sweep = pile->RemoveAll()) loop_.animeTweens().emplace_back(sweep);
  // Marks and signs wait for the sweep to end, so the players still see them while the cards
  // leave.
  loop_.OnAnimeFinish([this] {
    if (fieldStatus) fieldStatus->ClearOnTurn(*game_);
    for (const auto& panel : panels) {
      if (panel) panel->SetSign(PlayerInfoView::Sign::None);
    }
  });
  loop_.Push(Phase::ANIME);
}

// Tells whether the user may act in his turn at all. OnStartTurn asks this after IsUser has
// matched the seat, and starts input only on true.
bool GameControl::CanUserAction() const {
  if (online().IsAudience() || game_->IsStateSkip()) return false;
  // Under passOnce a seat that has passed may not act again while IsPassd holds for it. The front
  // of players_ is the seat bound to the user position, and the empty check guards front().
  if (game_->rule.passOnce && !players_.empty() && game_->IsPassd(players_.front())) return false;
  return true;
}

// Gives "-1" when there is no game, no current player or no member on the panel, so the popup
// always receives some id.
std::string GameControl::CurrentUniqueId() const {
  if (!game_ || !game_->playerCurrent) return "-1";
  const services::RoomMember* member = PanelOf(*game_->playerCurrent).playerInfo();
  return member ? std::to_string(member->uniqueId()) : std::string("-1");
}

// popup->Add signals an event it has no banner for with std::invalid_argument. That is swallowed
// here and the log line is skipped with it; other exceptions pass through.
void GameControl::Banner(EventId id, bool isKakumei) {
  if (!popup) return;
  try {
    popup->Add(id, CurrentUniqueId(), isKakumei);
    Log("banner " + DfGame::EventName(id));
  } catch (const std::invalid_argument&) {
    // An event without a banner of its own.
  }
}

// Shows the banner for everybody, then opens card selection for the user alone. It pushes no phase
// itself: onEvent does that after the call.
void GameControl::ChoiceBanner(EventId id) {
  loop_.Enqueue([this, id] {
    Banner(id, false);
    loop_.OnAnimeFinish([this, id] {
      // Read when the banner has finished, not when the event came in, so the selection goes to
      // whoever is current at that moment. For other seats nothing more happens here.
      DfPlayer* current = game_->playerCurrent;
      if (!current || !IsUser(current)) return;
      if (id == EventId::_7WATASHI) {
        StartInputCards(DfGame::GetCardsType::_7WATASHI, game_->_7WatashiNum, *current);
      } else if (id == EventId::_10SUTE) {
        StartInputCards(DfGame::GetCardsType::_10SUTE, game_->_10SuteNum, *current);
      } else {
        StartInputCards(DfGame::GetCardsType::_12BOMBER, game_->_12BomberNum, *current);
      }
    });
  });
}

// Runs as a queued step: it updates the marks, then the background, then adds the banner. Without
// a field-status view the banner and the phase still follow.
void GameControl::AddPopupFieldStatus(EventId id) {
  if (fieldStatus) {
    switch (id) {
      case EventId::KAKUMEI:
      case EventId::KAKUMEI_GAESHI:
      case EventId::_999:
      case EventId::_777:
        // The mark takes its state from the game instead of a fixed true, so the same call lights
        // it when the revolution starts and puts it out when a counter ends it.
        fieldStatus->Active(FieldStatus::KAKUMEI, *game_, game_->isKakumei(), false);
        break;
      case EventId::_666:
        // This event touches two marks: the revolution mark follows the game's state, while its
        // own mark is simply switched on.
        fieldStatus->Active(FieldStatus::KAKUMEI, *game_, game_->isKakumei(), false);
        fieldStatus->Active(FieldStatus::_666, *game_, true, false);
        break;
      case EventId::JBACK:
        fieldStatus->Active(FieldStatus::JBACK, *game_, game_->is11Back(), false);
        break;
      case EventId::SHIBARI_SUIT:
        fieldStatus->Active(FieldStatus::SHIBARI_SUIT, *game_, true, false);
        break;
      case EventId::SHIBARI_GEKI:
        // Both locks are lit together, as if SHIBARI_SUIT and SHIBARI_NUMBER had each been
        // reported.
        fieldStatus->Active(FieldStatus::SHIBARI_SUIT, *game_, true, false);
        fieldStatus->Active(FieldStatus::SHIBARI_NUMBER, *game_, true, false);
        break;
      case EventId::SHIBARI_NUMBER:
        fieldStatus->Active(FieldStatus::SHIBARI_NUMBER, *game_, true, false);
        break;
      case EventId::JRETURN:
        fieldStatus->Active(FieldStatus::JRETURN, *game_, true, false);
        break;
      case EventId::_9REVERSE:
      case EventId::_12REVERSE:
        // Reads the game's current direction, so a second reverse can switch the mark off again.
        fieldStatus->Active(FieldStatus::REVERSE, *game_, game_->HasStatus(FieldStatus::REVERSE),
                            false);
        break;
      default:
        throw std::invalid_argument("id=" + DfGame::EventName(id));
    }
    fieldStatus->ChangeBgColor(game_->isKakumei());
  }
  Banner(id, game_->isKakumei());
  loop_.Push(Phase::ANIME);
}

void GameControl::Meld(const DfMeld& meld) {
  // A meld the pile already shows is ignored, so a repeated report neither removes cards twice nor
  // adds a phase.
  if (pile->Exists(meld)) return;
  DfPlayer* current = game_->playerCurrent;
  if (!current) return;
  // The user's input keeps its own set of cards, separate from the hand view. Both must lose the
  // meld, or the input would still offer cards that were played.
  if (IsUser(current) && userInput) userInput->Remove(meld);
  PlayerInfoView& panel = PanelOf(*current);
  std::vector<CardSprite*> sprites = panel.tefuda->Remove(meld);
  if (sprites.empty()) return;
  // Cards from a closed hand are turned face up before they go to the pile.
  for (CardSprite* sp : sprites) sp->SetReverse(false);
  if (MyTween* tween = pile->Add(&meld, sprites, false)) loop_.animeTweens().emplace_back(tween);
  panel.SetSign(PlayerInfoView::Sign::None);
  loop_.Push(Phase::ANIME);
}

// Queues two steps: first the finish banner and the rank, then whatever cards the seat still
// holds. The seat's address and a copy of its rank are captured, because the steps run after this
// call returns.
void GameControl::onFinish(DfPlayer& player) {
  Log("finish seat " + std::to_string(player.id) + " " + RankName(player.rank));
  const DfGameRank rank = player.rank;
  DfPlayer* seat = &player;
  loop_.Enqueue([this, seat, rank] {
    PlayerInfoView& panel = PanelOf(*seat);
    const services::RoomMember* member = panel.playerInfo();
    if (popup) popup->AddFinishPlayer(*seat, member ? std::to_string(member->uniqueId()) : "-1");
    panel.SetRank(rank, DfGameRank::NONE);
  });
  loop_.Enqueue([this, seat] {
    // If the round is over, EndRound collects the remaining hands instead, and looking at other
    // seats is switched off.
    if (game_->isFinishRound()) {
      changableUserView_ = false;
      return;
    }
    PlayerInfoView& panel = PanelOf(*seat);
    const std::vector<CardSprite*> left = SpritesOf(*panel.tefuda);
    // A seat made to finish with cards in hand loses them to the pile.
    float delay = 0;
    for (CardSprite* sp : left) {
      sp->SetReverse(false);
      loop_.animeTweens().emplace_back(&pile->Remove(*sp, delay, true));
      // Each card starts 0.05 after the one before: three cards leave with delays 0, 0.05 and
      // 0.10.
      delay += 0.05f;
    }
    panel.tefuda->Clear();
    if (IsUser(seat) && userInput) userInput->Clear();
    if (IsUser(seat)) {
      // The user may look at other hands only once his own leftovers have gone, and the one-time
      // tip about it follows at that point.
      loop_.OnAnimeFinish([this] {
        changableUserView_ = true;
        ShowViewTipOnce();
      });
    }
  });
  loop_.Push(Phase::ANIME);
}

// Queues the closing sequence in a fixed order: each leftover hand onto the pile, one sweep of the
// pile, the view back to the user's own seat, then the banner and the result. Moving the sweep
// forward would leave later hands lying on the table.
void GameControl::EndRound() {
  if (userInput) {
    userInput->initialized = false;
    userInput->Clear();
  }
  for (const auto& panel : panels) {
    if (!panel) continue;
    panel->SetCursor(false);
    // The sprites are collected before Clear empties the hand, and the queued step gets its own
    // copy of the list. Seats without cards add no step.
    std::vector<CardSprite*> left = SpritesOf(*panel->tefuda);
    if (left.empty()) continue;
    panel->tefuda->Clear();
    loop_.Enqueue([this, left] {
      for (CardSprite* sp : left) sp->SetReverse(false);
      // A null meld is passed because these cards were left over, not played.
      if (MyTween* tween = pile->Add(nullptr, left, false)) loop_.animeTweens().emplace_back(tween);
    });
  }
  loop_.Enqueue([this] {
    if (MyTween* sweep = pile->RemoveAll()) loop_.animeTweens().emplace_back(sweep);
  });
  loop_.Enqueue([this] { ChangeUserViewOwn(); });
  loop_.Enqueue([this] {
    if (fieldStatus) {
      fieldStatus->Clear();
      fieldStatus->ChangeBgColor(false);
    }
    Banner(EventId::END_ROUND, false);
    for (const auto& [rank, player] : game_->playersRank) {
      Log("rank " + std::string(RankName(rank)) + " seat " + std::to_string(player->id));
    }
    // RoundResult is started only when the banner's animation is done, and initGame_ takes what it
    // returns.
    loop_.OnAnimeFinish([this] { initGame_ = RoundResult(); });
  });
  loop_.Push(Phase::ANIME);
}

// ---- cards changing hands ----

void GameControl::TakeFromHand(PlayerInfoView& panel, const std::vector<CardSprite*>& sprites) {
  // Matches by sprite address, not by card value. For the user position the input's own list is
  // trimmed as well, so the two stay in step.
  std::erase_if(panel.tefuda->cards(), [&sprites](const engine::Ref<CardSprite>& c) {
    return std::find(sprites.begin(), sprites.end(), c.get()) != sprites.end();
  });
  if (IsUserPanel(panel) && userInput) {
    for (CardSprite* sp : sprites) userInput->Remove(*sp);
  }
}

void GameControl::GiveToHand(PlayerInfoView& panel, CardSprite& sprite) {
  // Only the lists change here. Callers set the parent and the position themselves, as OnWatashi
  // and MoveHand do.
  panel.tefuda->cards().emplace_back(&sprite);
  if (IsUserPanel(panel) && userInput) userInput->Add(sprite);
}

// Unlike OnWatashi, no sprite changes hands here, so the card lists of both views and of the
// user's input keep their members.
void GameControl::OnSwap(DfPlayer& player1, DfPlayer& player2, const DfGame::CardList& cards1,
                         const DfGame::CardList& cards2) {
  Log("swap seat " + std::to_string(player1.id) + " " + std::to_string(cards1.size()) + " seat " +
      std::to_string(player2.id) + " " + std::to_string(cards2.size()));
  if (dialogInfomation) dialogInfomation->Close();
  PlayerInfoView& panel1 = PanelOf(player1);
  PlayerInfoView& panel2 = PanelOf(player2);
  const std::vector<CardSprite*> sprites1 = panel1.tefuda->GetCards(cards1);
  const std::vector<CardSprite*> sprites2 = panel2.tefuda->GetCards(cards2);
  // Lists of unequal length swap their common part; the rest is reported.
  const std::size_t common = std::min(sprites1.size(), sprites2.size());
  if (sprites1.size() != sprites2.size()) {
    engine::Logger::Write(engine::LogType::Warning,
                          "swap of unequal lists: " + DfCard::ArrayToString(cards1) + " / " +
                              DfCard::ArrayToString(cards2));
  }
  // The two sprites change places and faces: each stays in its hand showing the other card.
  for (std::size_t i = 0; i < common; ++i) sprites1[i]->Swap(*sprites2[i], loop_.animeTweens());
  loop_.OnAnimeFinish([this] { ResetPositionAll(); });
  loop_.Push(Phase::ANIME);
}

// Moves the sprites themselves from one hand to the other: out of the source lists, into flight,
// then into the target lists. Both hands are laid out again once the flights are over.
void GameControl::OnWatashi(DfPlayer& playerFrom, DfPlayer& playerTo,
                            const DfGame::CardList& cards) {
  Log("watashi seat " + std::to_string(playerFrom.id) + " to " + std::to_string(playerTo.id) + " " +
      std::to_string(cards.size()));
  if (dialogInfomation) dialogInfomation->Close();
  if (cards.empty()) return;
  PlayerInfoView& source = PanelOf(playerFrom);
  PlayerInfoView& target = PanelOf(playerTo);
  const std::vector<CardSprite*> sprites = source.tefuda->GetCards(cards);
  if (sprites.empty()) return;
  TakeFromHand(source, sprites);
  // Taken before the loop adds anything, so the incoming cards do not count and all of them aim at
  // the same sprite. In a hand of five that is index 2, the middle one.
  const std::vector<CardSprite*> receiving = SpritesOf(*target.tefuda);
  for (CardSprite* sp : sprites) {
    if (!receiving.empty()) {
      loop_.animeTweens().emplace_back(&sp->Watashi(*receiving[receiving.size() / 2]));
    } else {
      // Into an empty hand the cards fly to the hand's anchor when the hand re-lays.
      sp->ChangeParent(&target.tefuda->object());
      sp->SetReverse(!target.IsOpenTefuda());
    }
    GiveToHand(target, *sp);
  }
  // The panels are captured as Refs and tested before use, since they might be gone by the time
  // the animation ends.
  loop_.OnAnimeFinish([this, src = engine::Ref<PlayerInfoView>(&source),
                       dst = engine::Ref<PlayerInfoView>(&target)] {
    if (src) src->UpdateTefuda();
    if (dst) dst->UpdateTefuda();
    ResetPositionAll();
  });
  loop_.Push(Phase::ANIME);
}

void GameControl::OnSute(DfPlayer& player, const DfGame::CardList& cards) {
  Log("sute seat " + std::to_string(player.id) + " " + std::to_string(cards.size()));
  RemoveCards(PanelOf(player), cards);
}

// Shared by OnSute and OnBomber. An empty list, or one matching no sprite, returns before anything
// is queued or pushed, so callers may pass empty lists freely.
void GameControl::RemoveCards(PlayerInfoView& panel, const DfGame::CardList& cards) {
  if (cards.empty()) return;
  const std::vector<CardSprite*> sprites = panel.tefuda->GetCards(cards);
  if (sprites.empty()) return;
  // Taken out of the hand before the flight starts, so a new layout in the meantime no longer
  // places these cards.
  TakeFromHand(panel, sprites);
  float delay = 0;
  for (CardSprite* sp : sprites) {
    sp->SetReverse(false);
    loop_.animeTweens().emplace_back(&pile->Remove(*sp, delay, true));
    delay += 0.05f;
  }
  loop_.OnAnimeFinish([this, view = engine::Ref<PlayerInfoView>(&panel)] {
    if (view) view->UpdateTefuda();
    ResetPositionAll();
  });
  loop_.Push(Phase::ANIME);
}

void GameControl::OnBomber(const std::vector<DfCard::Number>& numbers,
                           const DfGame::BomberTable& dic) {
  Log("bomber numbers " + std::to_string(numbers.size()));
  // Without a popup there is nothing to pace the removal, so all seats lose their cards at once
  // and RemoveCards pushes the phases.
  if (!popup) {
    for (const auto& [player, cards] : dic) RemoveCards(PanelOf(*player), cards);
    return;
  }
  // The table is copied because the callback runs later, when the caller's reference may no longer
  // be valid.
  std::vector<std::pair<DfPlayer*, DfGame::CardList>> removed(dic.begin(), dic.end());
  popup->AddBomber(numbers, [this, removed](DfCard::Number n) {
    for (const auto& [player, cards] : removed) {
      DfGame::CardList named;
      // Picks out the cards of the number being shown. If a seat loses 3, 3 and 8, the call for 3
      // removes two cards and the call for 8 the last one.
      for (const DfCard* card : cards) {
        if (card->number == n) named.push_back(card);
      }
      RemoveCards(PanelOf(*player), named);
    }
  });
  loop_.Push(Phase::ANIME);
}

void GameControl::OnSekigae() {
  loop_.Enqueue([this] {
    if (popup) popup->AddSekigae();
    Log("banner SEKIGAE");
  });
  // Kept apart from the banner's step, so the panels begin to move only after the announcement.
  loop_.Enqueue([this] { Sekigae(); });
  loop_.Push(Phase::ANIME);
}

// The previous round's top and bottom seats exchange whole hands.
void GameControl::Tenpen() {
  // Both seats are looked up in the previous round's ranking. If either is missing, the hands stay
  // as they are.
  DfPlayer* first = game_->PlayerOfRank(game_->playersRankZenkai, DfGameRank::DAIFUGO);
  DfPlayer* second = game_->PlayerOfRank(game_->playersRankZenkai, DfGameRank::DAIHINMIN);
  if (!first || !second) return;
  PlayerInfoView& panel1 = PanelOf(*first);
  PlayerInfoView& panel2 = PanelOf(*second);
  // Both lists are taken before either hand is emptied; otherwise the second seat's list could
  // already contain the first seat's cards.
  const std::vector<CardSprite*> sprites1 = SpritesOf(*panel1.tefuda);
  const std::vector<CardSprite*> sprites2 = SpritesOf(*panel2.tefuda);
  TakeFromHand(panel1, sprites1);
  TakeFromHand(panel2, sprites2);
  for (CardSprite* sp : sprites2) GiveToHand(panel1, *sp);
  for (CardSprite* sp : sprites1) GiveToHand(panel2, *sp);
  // Called only after both hands hold their new cards, because MoveHand has the hand laid out to
  // find the resting places.
  MoveHand(panel1, sprites2);
  MoveHand(panel2, sprites1);
}

void GameControl::MoveHand(PlayerInfoView& panel, std::vector<CardSprite*> sprites) {
  if (sprites.empty()) return;
  // The resting places are laid out under the hand view, then each card flies there from
  // where it is now.
  std::vector<engine::Object*> previous;
  for (CardSprite* sp : sprites) {
    // previous[i] is the old parent of sprites[i]. It is noted before the reparenting, because the
    // second loop puts each card back under it for the start of the flight.
    previous.push_back(sp->object().parent());
    sp->ChangeParent(&panel.tefuda->object());
  }
  // The hand at the user position is laid out by the input object, the others by their own view.
  if (IsUserPanel(panel) && userInput) {
    userInput->ResetPosition(nullptr);
  } else {
    panel.tefuda->ResetPosition(false);
  }
  float delay = 0;
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    CardSprite* sp = sprites[i];
    sp->ChangeParent(previous[i]);
    // The scale is set back to one after the parent change, which may have altered it.
    sp->object().SetLocalScale(engine::Vec3::One());
    loop_.animeTweens().emplace_back(
        &sp->Tenpen(0.8f, delay, &panel.tefuda->object(), !panel.IsOpenTefuda()));
    delay += 0.06f;
  }
  loop_.OnAnimeFinish([view = engine::Ref<PlayerInfoView>(&panel)] {
    if (view) view->UpdateTefuda();
  });
}

}  // namespace daifugo
