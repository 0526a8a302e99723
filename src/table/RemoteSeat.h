// Who decides a seat on this client, and how long a remote pass is held back. Exactly one
// client decides each seat: the seat's own player, or the master client's computer player for
// computer seats and for seats whose player has dropped out; every other client waits for the
// decision to arrive in the seat's inbox.
#pragma once

#include <cstddef>

#include "rules/DfGame.h"

namespace daifugo::table {

class GamePlayer;

class RemoteSeat {
 public:
  enum class Decider {
    User,      // the user's own input (or his robot)
    MasterAi,  // this client's computer player, sent to the others
    Wait,      // another client decides; its decision comes through the inbox
  };

  RemoteSeat() = delete;

  // The decider of a seat without a queued decision: the user's seat is his; a seat whose
  // member is online is that member's; any other seat is the master client's.
  static Decider DeciderOf(bool isUserSeat, bool seatOnline, bool isMasterClient);
  // The seat is this client's to decide: its member is online and is the user, or it has no
  // online member and this client is the master (a wait for it ends at once).
  static bool IsOwnToDecide(bool memberIsUser, bool seatOnline, bool isMasterClient);

  // Seconds a remote human's pass is still held: none when the field's last meld has more
  // cards than his hand (he could not have played), otherwise a fresh draw r in [0, 1] less
  // the seconds already spent in the turn, never below 0.
  static double DelayPass(bool lastMeldExceedsHand, double spentSeconds, double r);
  // The same for a seat of a running engine.
  static double DelayPass(const DfGame& game, const DfPlayer& player, double spentSeconds,
                          double r);

  // A turn decision the seat could make now: a pass only on a field that holds a meld; a meld
  // only when it equals (type, cards, joker map) one of the seat's melds that may be laid.
  static bool IsEnableAction(const DfGame& game, DfGame::Action action, const DfMeld* meld,
                             DfPlayer& player);
  // A card answer the seat could give: at most `num` cards (exactly `num` in an exchange),
  // each in the seat's hand (a queen bomber's named numbers aside), none twice.
  static bool IsEnableCards(const DfPlayer& player, int num, DfGame::GetCardsType type,
                            const DfGame::CardList& cards);
};

}  // namespace daifugo::table
