/*
 * Compares what the views show with the game's state and puts the first difference into words.
 * Check goes through the seats in order and then the pile, changing nothing. Note takes its result
 * frame after frame and uses last_ to tell a new mismatch from one that still stands.
 */
#include "table/TableViewCheck.h"

#include <set>
#include <span>

#include "engine/ui/Label.h"
#include "rules/DfGame.h"
#include "table/PlayerInfoView.h"
#include "table/SutefudaView.h"
#include "table/TefudaView.h"

namespace daifugo::table {
namespace {

std::set<const DfCard*> CardSet(std::span<const DfCard* const> cards) {
  return {cards.begin(), cards.end()};
}

std::string CheckSeat(const DfPlayer& player, const PlayerInfoView& panel) {
  if (!panel.tefuda) return "";
  std::vector<const DfCard*> shown;
  for (const auto& sprite : panel.tefuda->cards()) {
    if (sprite) shown.push_back(sprite->card());
  }
  // Sets leave the order out, as a hand may be shown unsorted; the size test catches a card shown
  // twice, which the sets would hide.
  if (CardSet(shown) != CardSet(player.hand) || shown.size() != player.hand.size()) {
    return "seat " + std::to_string(player.id) + " shows " + DfCard::ArrayToString(shown) +
           " but holds " + DfCard::ArrayToString(player.hand);
  }
  const engine::ui::Label* count = panel.labelMai.get();
  const std::string counted = std::to_string(player.hand.size()) + "M";
  // Five cards must read "5M". A hidden label or a seat no longer alive is not compared.
  if (player.isAlive() && count && count->object().activeInHierarchy() &&
      count->text() != counted) {
    return "seat " + std::to_string(player.id) + " counts " + count->text() + " of " + counted;
  }
  return "";
}

std::string CheckPile(const DfGame& game, const SutefudaView& pile) {
  std::size_t fieldCards = 0;
  for (const DfMeld& meld : game.field) fieldCards += meld.cards.size();
  std::size_t pileCards = 0;
  for (const auto& sprite : pile.sutefudas()) {
    if (sprite) ++pileCards;
  }
  // Only a shortfall counts; a pile larger than the field passes.
  if (pileCards < fieldCards) {
    return "the pile shows " + std::to_string(pileCards) + " cards of a field of " +
           std::to_string(fieldCards);
  }
  return "";
}

}  // namespace

std::string TableViewCheck::Check(const DfGame& game, const std::vector<DfPlayer*>& players,
                                  const std::vector<engine::Ref<PlayerInfoView>>& panels,
                                  const SutefudaView* pile) {
  if (game.isFinishRound()) return "";
  for (std::size_t i = 0; i < players.size(); ++i) {
    // Needs a panel for each seat: at() throws when there are fewer.
    std::string seat = CheckSeat(*players[i], *panels.at(i).get());
    if (!seat.empty()) return seat;
  }
  return pile ? CheckPile(game, *pile) : "";
}

void TableViewCheck::Note(const std::string& mismatch, const std::string& lastEvent,
                          const std::function<void(const std::string& message)>& report) {
  const bool known = mismatch == last_;
  // Stored even when empty, so a mismatch that goes away and returns counts as new.
  last_ = mismatch;
  if (mismatch.empty() || known || errors_.size() >= kMaxReports) return;
  errors_.push_back(mismatch + " after " + lastEvent);
  report("table view: " + mismatch);
}

}  // namespace daifugo::table
