// The step operations of the lesson's scripts: each is a frame task that runs to its end
// before the next row of a script starts.
#include <algorithm>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Object.h"
#include "foundation/TextFormat.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogInfomation.h"
#include "online/PlayerInfo.h"
#include "rules/DfPlayer.h"
#include "screens/rules/WindowRule.h"
#include "screens/tutorial/RoundResultTutorail.h"
#include "screens/tutorial/TutorialController.h"
#include "table/ActionTimer.h"
#include "table/ButtonInGame.h"
#include "table/CardInput.h"
#include "table/CardSprite.h"
#include "table/FieldStatusView.h"
#include "table/PlayerInfoView.h"
#include "table/PopupView.h"
#include "table/SutefudaView.h"
#include "table/TefudaView.h"
#include "table/UserInput.h"

namespace daifugo {
namespace {

// The music of a practice table.
constexpr std::string_view kTableMusic = "bgm_game_normal";

// Copies the living sprites into a list of their own. Callers clear the hand view afterwards and
// still need the sprites for the animation; references to destroyed sprites are skipped.
std::vector<CardSprite*> HandSprites(const TefudaView& hand) {
  std::vector<CardSprite*> sprites;
  for (const auto& ref : hand.cards()) {
    if (CardSprite* sp = ref.get()) sprites.push_back(sp);
  }
  return sprites;
}

}  // namespace

// The player id is the index into playerViews; an id outside the list throws std::out_of_range.
PlayerInfoView& TutorialController::ViewOf(const DfPlayer& player) const {
  return *playerViews.at(static_cast<std::size_t>(player.id)).get();
}

// Needs a game. The first player must be the one with id 0, since TutorialAction recognises the
// user by that index.
DfPlayer& TutorialController::User() const {
  return *game->players.front();
}

// ---- the round's frame ----

engine::Task TutorialController::TutorialDeal(const TutorialScript::Deal& dealStr) {
  // The strings must be in place before the engine runs, because OnDeal reads them during the
  // INIT_ROUND run. A deal may not have more entries than the four of dealCardsStr.
  std::copy(dealStr.begin(), dealStr.end(), dealCardsStr.begin());
  ProsessGame(DfGame::Phase::INIT_ROUND);
  std::vector<const DfPlayer*> seats;
  std::vector<PlayerInfoView*> views;
  for (const auto& player : game->players) {
    PlayerInfoView& view = ViewOf(*player);
    view.SetRank(player->rank, game->getRankZenkai(player.get()));
    view.tefuda->Clear();
    // Seats and views are parallel lists: entry i of both must belong to the same player.
    seats.push_back(player.get());
    views.push_back(&view);
  }
  fieldStatus->Clear();
  engine::Task deal = sutefuda->Deal(false, seats, views, game->cardsBlind);
  co_await deal;
  // The hand input is set up after the deal animation, when the user's hand view has been filled.
  userInput->Init(true);
  Note("deal " + std::to_string(game->cardsAll.size()));
}

engine::Task TutorialController::TutorialRoundStart() {
  if (debugSkip) co_return;
  SoundManager::PlayBGM(kTableMusic);
  // The round banner is played to its end before the engine enters the round; the start banner
  // follows after the panels are reset.
  popup->AddStartRound(game->roundCount);
  co_await WaitAnime(true);
  ProsessGame(DfGame::Phase::START_ROUND);
  // The first turn of a round has no previous seat, so OnStartTurn then gets null.
  playerInfoLast = nullptr;
  for (const auto& view : playerViews) {
    if (view) view->OnStartRound();
  }
  Banner(DfGame::EventId::START_ROUND, false);
  co_await WaitAnime(true);
}

engine::Task TutorialController::TutorialRoundEnd() {
  ProsessGame(DfGame::Phase::END_ROUND);
  // The pile is emptied first, so that the cards still in the hands can be laid on it face up,
  // seat by seat, and then be cleared away in turn.
  co_await ClearField();
  userInput->Clear();
  for (const auto& ref : playerViews) {
    PlayerInfoView* view = ref.get();
    if (!view) continue;
    view->SetCursor(false);
    std::vector<CardSprite*> left = HandSprites(*view->tefuda);
    if (!left.empty()) {
      // The hand is cleared only after its sprites were copied to the local list.
      view->tefuda->Clear();
      for (CardSprite* sp : left) sp->SetReverse(false);
      // No meld is passed because these cards are not a move.
      if (MyTween* t = sutefuda->Add(nullptr, left, false)) animeTweens.push_back(t);
    }
    co_await WaitAnime(true);
  }
  co_await ClearField();
  fieldStatus->Clear();
  fieldStatus->ChangeBgColor(false);
  Banner(DfGame::EventId::END_ROUND, false);
  co_await engine::Until([this] { return !popup->isPlaying(); });
  Note("round end");
}

engine::Task TutorialController::TutorialRoundResult() {
  auto* window = CreateTemplate::Create<RoundResultTutorail>(roundResultTemplate);
  std::vector<services::RoomMember*> members;
  for (const auto& info : playerInfos) members.push_back(info.get());
  window->CreatePlayData(members, *game);
  engine::Ref<RoundResultTutorail> ref(window);
  Note("round result");
  {
    // Waits until the window is hidden or destroyed. The Ref covers both cases, and below only a
    // window that still exists is destroyed.
    engine::Until ready([ref] { return !ref || !ref->object().activeSelf(); });
    co_await ready;
  }
  if (RoundResultTutorail* w = ref.get()) engine::Object::Destroy(&w->object());
}

// ---- moves ----

engine::Task TutorialController::TutorialAction(int playerIndex, std::string actionStr) {
  // Plays one scripted turn in a fixed order: check the seat, settle the move, let the user make
  // it, run the engine, animate the cards, then show finishes and clear the field.
  ProsessGame(DfGame::Phase::START_TURN);
  DfPlayer* current = game->playerCurrent;
  // Catches a script that has lost step with the rules. A row for seat 2 while seat 1 is to move
  // throws "playerIndex=2, playerIndexCurrent=1"; -1 stands for no current player.
  if (!current || current->id != playerIndex) {
    throw std::runtime_error("playerIndex=" + std::to_string(playerIndex) +
                             ", playerIndexCurrent=" + std::to_string(current ? current->id : -1));
  }
#ifndef NDEBUG
  engine::Log("actionStr=" + actionStr + ", hand=" + DfCard::ArrayToString(current->hand));
#endif
  const bool isUser = playerIndex == 0;
  PlayerInfoView& view = ViewOf(*current);
  view.OnStartTurn(animeTweens, playerInfoLast.get());
  co_await WaitAnime(true);

  // The move is settled before any input, because TutorialActionInput compares the user's answer
  // with it. The engine later gets this stored move through getAction, not the user's own answer.
  nextAction =
      ResolveMove(*current, actionStr, ais[static_cast<std::size_t>(playerIndex)], nextMeld);
  if (isUser && !debugSkip) co_await TutorialActionInput();

  // Both are filled by the listener during the END_TURN run, so leftovers of the last turn must go
  // first.
  finishPlayers.clear();
  clearField = false;
  ProsessGame(DfGame::Phase::END_TURN);
  if (nextAction == DfGame::Action::PASS) {
    if (sePass) SoundManager::PlaySe(sePass);
    view.SetSign(PlayerInfoView::Sign::Pass);
  } else {
    std::vector<CardSprite*> sprites = view.tefuda->Remove(nextMeld);
    // The hand input keeps its own record of the user's cards, so the meld is removed there as
    // well.
    if (isUser) userInput->Remove(nextMeld);
    for (CardSprite* sp : sprites) sp->SetReverse(false);
    if (MyTween* t = sutefuda->Add(&nextMeld, sprites, false)) animeTweens.push_back(t);
  }
  // Also plays the effects queued by this move, which puts them after the card animation and
  // before the finish and clear steps.
  co_await WaitAnime(true);

  // Works on a copy, because the loop suspends between players and must not depend on a member
  // list that listener calls can change.
  const std::vector<DfPlayer*> finished = finishPlayers;
  for (DfPlayer* player : finished) co_await TutorialActionFinish(*player);
  finishPlayers.clear();
  if (clearField) co_await ClearField();

  // The flag is false when the engine names the same player for the next turn.
  view.OnEndTurn(animeTweens, game->playerCurrent != game->playerNext);
  playerInfoLast = &view;
  co_await WaitAnime(true);
}

engine::Task TutorialController::TutorialActionUser(std::string actionStr, std::string messageTop,
                                                    bool withArrow) {
  dialogTop->Open(HilightCardText(messageTop));
  createArrow = withArrow;
  engine::Task action = TutorialAction(0, std::move(actionStr));
  co_await action;
  createArrow = false;
  // TutorialActionInput already closes the balloon after a correct answer, but with debugSkip it
  // is not run and this call does the closing.
  dialogTop->Close();
}

engine::Task TutorialController::TutorialActionAuto() {
  const auto anyAlive = [this] {
    return std::any_of(game->players.begin(), game->players.end(),
                       [](const auto& p) { return p->isAlive(); });
  };
  // The engine makes the next seat current at the end of each turn.
  while (anyAlive()) {
    // The seat comes from the engine, so the order follows its rules without a script. The loop
    // ends only when no player is alive, so each turn has to move the game on.
    engine::Task action = TutorialAction(game->playerCurrent->id, "auto");
    co_await action;
  }
}

engine::Task TutorialController::TutorialActionInput() {
  const bool pass = nextAction == DfGame::Action::PASS;
  // The answer is compared by the text of the meld, so two melds count as equal when ToString
  // gives the same string.
  const std::string expected = pass ? std::string() : nextMeld.ToString();
  const DfGame::CardList expectedCards = nextMeld.cards.ToVector();
  if (createArrow) {
    engine::Object* target = nullptr;
    TutorialArrow::Type type = TutorialArrow::Type::ButtonPass;
    if (pass) {
      target = buttonPass ? &buttonPass->object() : nullptr;
    } else {
      type = TutorialArrow::Type::Card;
      // A meld move must have at least one card here. The arrow points at the first one, and if
      // its sprite is not in the hand there is no arrow.
      const DfCard* first = expectedCards.front();
      std::vector<CardSprite*> sprites = ViewOf(User()).tefuda->GetCards({&first, 1});
      if (!sprites.empty()) target = &sprites.front()->object();
    }
    if (target) arrow_ = CreateArrow(*target, type);
  }
  // Each wrong answer shows the correction and starts a new input. The arrow stays until the
  // scripted move is made.
  while (true) {
    userInput->StartInputAction(*game, User(), nullptr);
    co_await engine::Until([this] { return !userInput->isWaitInput(); });
    const DfMeld* answered = nullptr;
    const DfGame::Action action = userInput->GetAction(answered);
    const bool accepted =
        pass ? action == DfGame::Action::PASS
             : action == DfGame::Action::MELD && answered && answered->ToString() == expected;
    if (accepted) break;
    const std::string text =
        pass ? std::string(kPassCorrection)
             : TextFormat::Fill(kMeldCorrection, {CardsToString(expectedCards)});
    engine::Task correction = Correct(text);
    co_await correction;
  }
  // The arrow is a child of the card or button it points at, so it is removed before
  // TutorialAction moves the card to the pile.
  if (TutorialArrow* a = arrow_.get()) engine::Object::Destroy(&a->object());
  arrow_ = nullptr;
  dialogTop->Close();
}

engine::Task TutorialController::Correct(std::string text) {
  const std::string shown = HilightCardText(text);
  Note("correction " + shown);
  // Without a dialog the correction is only noted, and the caller starts the input again at once.
  if (Dialog* d = dialog()) {
    engine::Task open = d->OpenInternal(shown, false, true);
    co_await open;
  }
  for (CardInput* input : userInput->cardInputs()) input->isFocus(false);
}

engine::Task TutorialController::TutorialActionFinish(DfPlayer& player) {
  PlayerInfoView& view = ViewOf(player);
  view.SetRank(player.rank, DfGame::Rank::NONE);
  const auto& info = playerInfos.at(static_cast<std::size_t>(player.id));
  popup->AddFinishPlayer(player, std::to_string(info->uniqueId()));
  Note("finish " + std::to_string(player.id) + " " + std::to_string(static_cast<int>(player.rank)));
  co_await engine::Until([this] { return !popup->isPlaying(); });
  // When the round is over, cards left in the hand stay there for TutorialRoundEnd to lay open.
  if (game->isFinishRound()) co_return;
  std::vector<CardSprite*> left = HandSprites(*view.tefuda);
  if (!left.empty()) {
    // The cards leave one after another, 0.05 apart: three cards start at 0, 0.05 and 0.10.
    float delay = 0;
    for (CardSprite* sp : left) {
      sp->SetReverse(false);
      animeTweens.push_back(&sutefuda->Remove(*sp, delay, true));
      delay += 0.05f;
    }
    view.tefuda->Clear();
    // The user's input must forget the cards as well, since the view no longer has them.
    if (player.id == 0) userInput->Clear();
  }
  co_await WaitAnime(true);
}

engine::Task TutorialController::ClearField() {
  if (MyTween* t = sutefuda->RemoveAll()) animeTweens.push_back(t);
  // Passing false keeps this wait even with debugSkip, so the marks and pass signs go only after
  // the pile has been removed.
  co_await WaitAnime(false);
  fieldStatus->ClearOnTurn(*game);
  for (const auto& view : playerViews) {
    if (view) view->SetSign(PlayerInfoView::Sign::None);
  }
  Note("clear");
}

// ---- the exchange ----

engine::Task TutorialController::TutorialSwap(std::string cardsDaifugo, std::string cardsFugo,
                                              std::string messageTop) {
  dialogTop->Open(HilightCardText(messageTop));
  swapCards.clear();
  // The ranks come from the previous round, so this step needs a finished round before it; without
  // them it throws.
  DfPlayer* daifugo = game->PlayerOfRank(game->playersRankZenkai, DfGame::Rank::DAIFUGO);
  DfPlayer* fugo = game->PlayerOfRank(game->playersRankZenkai, DfGame::Rank::FUGO);
  if (!daifugo || !fugo) throw std::runtime_error("no ranks of the last round");
  swapCards[daifugo] = DfCard::GetCards(cardsDaifugo);
  swapCards[fugo] = DfCard::GetCards(cardsFugo);
  if (!debugSkip) {
    // The user must be one of the two players entered above. For another player operator[] would
    // add an empty list, and the input would ask for no cards.
    engine::Task input = TutorialSwapInput(User(), swapCards[&User()]);
    co_await input;
  }
  dialogTop->Close();
  // OnSwap appends to this list during the SWAP_DOUJI run, so it has to start empty.
  swapInfos.clear();
  ProsessGame(DfGame::Phase::SWAP_DOUJI);
  for (SwapInfo& info : swapInfos) {
    // Sprites are swapped in pairs, and the shorter list sets the count: lists of 2 and 1 give one
    // swap and no access past the end.
    const std::size_t n = std::min(info.spsFugo.size(), info.spsHinmin.size());
    for (std::size_t i = 0; i < n; ++i) info.spsFugo[i]->Swap(*info.spsHinmin[i], animeTweens);
  }
  swapInfos.clear();
  co_await WaitAnime(false);
  for (const auto& view : playerViews) {
    if (!view) continue;
    // A swapped sprite took the other card, so the hand is sorted by card again.
    view->tefuda->Sort();
    view->tefuda->ResetPosition(true);
  }
  userInput->ResetPosition(nullptr);
  Note("swap");
}

engine::Task TutorialController::TutorialSwapInput(DfPlayer& playerUser,
                                                   DfGame::CardList swapCardsUser) {
  const int num = static_cast<int>(swapCardsUser.size());
  while (true) {
    userInput->StartSwapFugo(num, playerUser, nullptr, nullptr);
    co_await engine::Until([this] { return !userInput->isWaitInput(); });
    const std::optional<UserInput::Cards> chosen =
        userInput->ClearResult(DfGame::GetCardsType::SWAP);
    // The choice must have the scripted number of cards and contain every one of them, in any
    // order. For the script A, B the choice B, A passes, while A, C or no result at all leads to a
    // correction.
    const bool accepted =
        chosen && static_cast<int>(chosen->size()) == num &&
        std::all_of(swapCardsUser.begin(), swapCardsUser.end(), [&](const DfCard* card) {
          return std::find(chosen->begin(), chosen->end(), card) != chosen->end();
        });
    if (accepted) break;
    const std::string text = TextFormat::Fill(kSwapCorrection, {CardsToString(swapCardsUser)});
    engine::Task correction = Correct(text);
    co_await correction;
  }
}

// ---- the rule button ----

engine::Task TutorialController::TutorialRuleButton(std::string message) {
  if (debugSkip) co_return;
  dialogCenter->Open(HilightCardText(message));
  if (buttonRule) arrow_ = CreateArrow(*buttonRule, TutorialArrow::Type::ButtonRule);
  // Reset first, so that a rule window opened earlier does not end the wait below. The step then
  // waits for a new window, removes the arrow, and waits until that window is hidden or gone.
  windowRule = nullptr;
  co_await engine::Until([this] { return static_cast<bool>(windowRule); });
  if (TutorialArrow* a = arrow_.get()) engine::Object::Destroy(&a->object());
  arrow_ = nullptr;
  co_await engine::Until([this] { return !windowRule || !windowRule->object().activeSelf(); });
  dialogCenter->Close();
}

// ---- waiting ----

engine::Task TutorialController::WaitAnime(bool enableSkip) {
  // With debugSkip a skippable wait drops the tweens from the list, so their end is not awaited.
  // Banners and queued effects are still handled below.
  if (debugSkip && enableSkip) animeTweens.clear();
  // Each pass waits for the tweens, then for the banner, and then runs a single queued effect.
  // With two effects queued, the second starts only after the banner of the first has ended, and
  // the loop leaves when the queue is empty.
  while (true) {
    co_await engine::Until([this] { return !AnyRunning(animeTweens); });
    animeTweens.clear();
    co_await engine::Until([this] { return !popup->isPlaying(); });
    if (chainAnimeQueue.empty()) break;
    // Taken off the queue before the call, so an effect may queue another one.
    std::function<void()> effect = std::move(chainAnimeQueue.front());
    chainAnimeQueue.pop_front();
    effect();
  }
}

// ---- message windows ----

engine::Task TutorialController::DispDialogInfomation(std::string message,
                                                      DialogInfomation& balloon, double waitSec) {
  balloon.Open(message);
  if (waitSec > 0) co_await engine::Seconds(waitSec);
  // The flag is raised only after the guard time, so clearing it earlier has no effect and the
  // message cannot be dismissed by a tap during that time. The task ends when the flag is cleared
  // again.
  waitFlag = true;
  co_await engine::Until([this] { return !waitFlag; });
  balloon.Close();
}

// Shows the text as given, without highlighting and without a guard time, unlike DispDialogBig.
engine::Task TutorialController::DispDialogInfomation(std::string message) {
  engine::Task shown = DispDialogInfomation(std::move(message), *dialogCenter, 0);
  co_await shown;
}

engine::Task TutorialController::DispDialogBig(std::string message) {
  if (debugSkip) co_return;
  Note("big");
  engine::Task shown =
      DispDialogInfomation(HilightCardText(message), *dialogCenterBig, kDialogBigGuardSeconds);
  co_await shown;
}

// ---- helpers ----

TutorialArrow* TutorialController::CreateArrow(engine::Object& parent, TutorialArrow::Type type) {
  auto* arrow = CreateTemplate::Create<TutorialArrow>(&parent, arrowTemplate);
  // Callers store the result in a Ref and check it before use, so a null arrow means the step runs
  // without one.
  if (!arrow) return nullptr;
  arrow->Init(type);
  Note("arrow " + std::to_string(static_cast<int>(type)));
  return arrow;
}

// Only std::invalid_argument is swallowed; other exceptions from the popup still end the step.
void TutorialController::Banner(DfGame::EventId id, bool isKakumei) {
  try {
    popup->Add(id, isKakumei);
  } catch (const std::invalid_argument&) {
    // An event without a banner of its own.
  }
}

// Looks for a running tween on the living sprites of the pile. The result only marks journal lines
// and does not delay an effect.
bool TutorialController::PileMoving() const {
  for (const auto& ref : sutefuda->sutefudas()) {
    CardSprite* sp = ref.get();
    if (!sp) continue;
    const MyTween* tween = sp->GetComponent<MyTween>();
    if (tween && tween->isRunning()) return true;
  }
  return false;
}

}  // namespace daifugo
