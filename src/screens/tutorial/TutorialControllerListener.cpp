// The lesson's answers to the rules engine: the scripted decisions, the scripted deal, and the
// effects of a move held back until its card animation has ended.
#include <algorithm>
#include <stdexcept>

#include "rules/DfPlayer.h"
#include "screens/tutorial/TutorialController.h"
#include "table/FieldStatusView.h"
#include "table/PlayerInfoView.h"
#include "table/PopupView.h"
#include "table/SutefudaView.h"
#include "table/TefudaView.h"

namespace daifugo {

using EventId = DfGame::EventId;

// The engine raises these events while ProsessGame runs, before the cards of the move have been
// animated. CLEAR_FIELD therefore only sets a flag that TutorialAction tests after the move, and
// the three visible effects go into a queue. Other events are ignored.
void TutorialController::onEvent(EventId id) {
  switch (id) {
    case EventId::CLEAR_FIELD:
      clearField = true;
      break;
    case EventId::HATIGIRI:
    case EventId::KAKUMEI:
    case EventId::JBACK:
      QueueEffect(id);
      break;
    default:
      break;
  }
}

void TutorialController::QueueEffect(EventId id) {
  // The queued function holds a Ref instead of a bare this, so it does nothing if the controller
  // or its game is gone when WaitAnime gets to it.
  engine::Ref<TutorialController> self(this);
  chainAnimeQueue.push_back([self, id] {
    TutorialController* c = self.get();
    if (!c || !c->game) return;
    DfGame& g = *c->game;
    // The journal line gets " while moving" if a pile card is still tweening at this moment, which
    // shows an effect that ran too early.
    const std::string moving = c->PileMoving() ? " while moving" : "";
    if (id == EventId::KAKUMEI) {
      // The state is read when the effect runs, not when it was queued.
      c->fieldStatus->Active(DfGame::FieldStatus::KAKUMEI, g, g.isKakumei(), false);
      c->Note(std::string("effect KAKUMEI ") + (g.isKakumei() ? "on" : "off") + moving);
    } else if (id == EventId::JBACK) {
      c->fieldStatus->Active(DfGame::FieldStatus::JBACK, g, g.is11Back(), false);
      c->Note(std::string("effect JBACK ") + (g.is11Back() ? "on" : "off") + moving);
    } else {
      c->Note("effect HATIGIRI" + moving);
    }
    c->Banner(id, id == EventId::HATIGIRI ? false : g.isKakumei());
  });
}

// Only collects the player; TutorialAction shows the finish after the card animation.
void TutorialController::onFinish(DfPlayer& player) {
  finishPlayers.push_back(&player);
}

// Hands over the move that TutorialAction stored in nextAction and nextMeld, so both must be set
// before ProsessGame runs the turn to its end.
DfGame::Action TutorialController::getAction(int, DfPlayer&, DfMeld& meld, bool& doKakumei) {
  meld = nextMeld;
  doKakumei = true;
  return nextAction;
}

// Answers from swapCards, which TutorialSwap fills before the exchange phase. A player without an
// entry gets nullopt.
std::optional<DfGame::CardList> TutorialController::getCards(int, DfPlayer& player, int,
                                                             DfGame::GetCardsType) {
  const auto it = swapCards.find(&player);
  if (it == swapCards.end()) return std::nullopt;
  return it->second;
}

void TutorialController::OnSwap(DfPlayer& player1, DfPlayer& player2,
                                const DfGame::CardList& cards1, const DfGame::CardList& cards2) {
  // The sprites are looked up while they still show the cards being given away. TutorialSwap
  // animates the pairs once the engine call has returned.
  SwapInfo info;
  info.spsFugo = ViewOf(player1).tefuda->GetCards(cards1);
  info.spsHinmin = ViewOf(player2).tefuda->GetCards(cards2);
  swapInfos.push_back(std::move(info));
}

// The lesson's rule has none of these moves.
void TutorialController::OnWatashi(DfPlayer&, DfPlayer&, const DfGame::CardList&) {
  throw std::logic_error("OnWatashi is not used by the tutorial");
}
void TutorialController::OnSute(DfPlayer&, const DfGame::CardList&) {
  throw std::logic_error("OnSute is not used by the tutorial");
}
void TutorialController::OnBomber(const std::vector<DfCard::Number>&, const DfGame::BomberTable&) {
  throw std::logic_error("OnBomber is not used by the tutorial");
}
void TutorialController::OnSekigae() {
  throw std::logic_error("OnSekigae is not used by the tutorial");
}

void TutorialController::OnDeal() {
  game->cardsAll.clear();
  for (const auto& player : game->players) {
    // Whatever the hand held is dropped and replaced by the scripted cards of the same seat id.
    player->RemoveHand([](const DfCard*) { return true; });
    const DfGame::CardList cards =
        DfCard::GetCards(dealCardsStr.at(static_cast<std::size_t>(player->id)));
    player->AddHand(cards);
    game->cardsAll.insert(game->cardsAll.end(), cards.begin(), cards.end());
  }
  // Sorting by id puts equal cards side by side, which adjacent_find needs: a card named in two
  // deal strings becomes a neighbouring pair and stops the lesson with an error.
  std::sort(game->cardsAll.begin(), game->cardsAll.end(), DfCard::CompareById);
  const auto twice = std::adjacent_find(game->cardsAll.begin(), game->cardsAll.end());
  if (twice != game->cardsAll.end()) {
    throw std::runtime_error("confrict card=" + (*twice)->ToString());
  }
}

}  // namespace daifugo
