// Replay bytes from another client: DfGame::initOnResume either rebuilds an engine or raises
// DfGameResumeError; an engine it rebuilt plays on without an error. The seeds are whole and
// cut logs of rounds played here under a plain and a busy rule.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "rules/DfGame.h"
#include "rules/DfGameResumeError.h"
#include "rules/DfPlayer.h"

namespace daifugo::fuzz {
namespace {

using CardList = DfGame::CardList;

// Answers every question at once from a small generator, so a round always moves on.
class PlayOnListener : public DfGame::DfEventListener {
 public:
  explicit PlayOnListener(uint32_t seed) : state_(seed | 1) {}

  DfGame* game = nullptr;

  DfGame::Action getAction(int, DfPlayer& player, DfMeld& meld, bool& doKakumei) override {
    std::vector<const DfMeld*> melds = player.GetMelds();
    game->filterMeld(melds);
    if (melds.empty() || (!game->field.empty() && Next(4) == 0)) return DfGame::Action::PASS;
    const DfMeld* chosen = melds[Next(static_cast<uint32_t>(melds.size()))];
    meld.clear();
    meld.AddFrom(*chosen);
    meld.type = chosen->type;
    doKakumei = Next(2) == 0;
    return DfGame::Action::MELD;
  }
  std::optional<CardList> getCards(int, DfPlayer& player, int num,
                                   DfGame::GetCardsType type) override {
    if (type == DfGame::GetCardsType::_12BOMBER) return CardList{};
    const bool exchange =
        type == DfGame::GetCardsType::SWAP || type == DfGame::GetCardsType::SWAP_HINMIN;
    const size_t wanted = static_cast<size_t>(std::max(num, 0));
    const size_t count = exchange ? wanted : Next(static_cast<uint32_t>(wanted) + 1);
    CardList cards(player.hand.begin(), player.hand.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                  count, player.hand.size())));
    return cards;
  }
  int32_t getRandomSeed() override { return static_cast<int32_t>(Next(1u << 30)); }

 private:
  uint32_t Next(uint32_t bound) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return bound == 0 ? 0 : state_ % bound;
  }
  uint32_t state_;
};

// Rules with many of the options a log records decisions for.
DfRule BusyRule() {
  DfRule rule;
  rule.playerNum = 5;
  rule.jkNum = DfRule::EnumJkNum::_2;
  rule._7Watashi = true;
  rule._10Sute = true;
  rule._12Bomber = true;
  rule.kakumei = true;
  return rule;
}

void GenerateSeeds(Seeds& seeds) {
  uint32_t seed = 7;
  for (const DfRule& base : {DfRule(), BusyRule()}) {
    for (int playerNum : {2, 5}) {
      DfRule rule = base;
      rule.playerNum = playerNum;
      DfGame game;
      PlayOnListener listener(++seed);
      listener.game = &game;
      game.init(rule, &listener);
      // A cut log (a round in progress) and the whole first and second rounds.
      for (int rounds = 0, steps = 0; rounds < 2 && steps < 20000; ++steps) {
        if (steps == 40) seeds.Add(game.CreateResumeData());
        if (game.process() != DfGame::Phase::END_ROUND) continue;
        seeds.Add(game.CreateResumeData());
        ++rounds;
        game.init(rule, &listener);
      }
    }
  }
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo;
  using namespace daifugo::fuzz;
  DfGame game;
  PlayOnListener listener(static_cast<uint32_t>(size));
  listener.game = &game;
  bool isResume = false;
  try {
    game.initOnResume(&listener, std::span<const uint8_t>(data, size), isResume);
  } catch (const DfGameResumeError& e) {
    FUZZ_CHECK(e.cause() != nullptr);
    return 0;
  }
  for (int step = 0; step < 120; ++step) game.process();
  return 0;
}
