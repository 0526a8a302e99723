#pragma once
// Hands the answers of a card exchange to the engine in the order the engine asks for them.
// In a simultaneous exchange the engine asks every seat in rank order on each pass and logs
// each answer when it takes it, so a client that took a later seat's answer first would log a
// different replay from the others. With this gate every client logs the answers in asking
// order: an answer is handed over only when every seat asked before it in the same pass has
// been answered. A client still decides and sends its own seats' answers at once (into their
// inboxes), so nobody waits longer for them.

#include <cstdint>

namespace daifugo::table {

class ExchangeOrder {
 public:
  // One exchange question of the seat; `ready` tells whether its answer is there. True when
  // the answer is to be handed to the engine now.
  bool Admit(int seatId, bool ready);
  // Forgets the passes of an earlier exchange (at the start of each exchange).
  void Reset();

 private:
  uint32_t askedThisPass_ = 0;  // bit = seat id
  bool blocked_ = false;        // a seat asked earlier in this pass had no answer
};

}  // namespace daifugo::table
