#pragma once
// The lesson's fixed material: the deals of both rounds, every scripted row of each round (the
// step, the seat, the move and the message) and the closing messages. A move is "pass", "auto"
// or a comma-separated list of card names that forms one meld of the seat's hand.

#include <array>
#include <span>
#include <string_view>

namespace daifugo {

class TutorialScript {
 public:
  enum class Step {
    Deal,
    RoundStart,
    DialogBig,
    ActionUser,
    Action,
    ActionAuto,
    Swap,
    RuleButton,
    RoundEnd,
  };

  struct Row {
    int number;  // counted from 1 within its round
    Step step;
    int seat;                   // -1 for rows that are no move of one seat
    std::string_view move;      // the user's cards in a Swap row
    std::string_view moveFugo;  // the second-ranked seat's cards in a Swap row
    std::string_view message;
    bool arrow;
  };

  using Deal = std::array<std::string_view, 4>;

  TutorialScript() = delete;

  static constexpr std::string_view kIntro =
      "大富豪の遊び方について\r\n簡単に説明します。\r\n\r\n[準備OK]を押してください。";

  static const Deal& Round1Deal();
  static const Deal& Round2Deal();
  static std::span<const Row> Round1();
  static std::span<const Row> Round2();
  // The large windows after round 2, in order.
  static std::span<const std::string_view> Closing();
};

}  // namespace daifugo
