// Helpers for the replay-log tests: a text of the whole engine state for comparisons, a
// listener that reports every call to the test, and a recorder that plays a round and keeps
// its log with the writer's state after every step that added a record.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "rules/BinaryWriter.h"
#include "rules/DfGame.h"
#include "rules/DfGameResumeError.h"

namespace daifugo::test {

using Bytes = std::vector<uint8_t>;

inline int SeatId(const DfPlayer* player) {
  return player == nullptr ? -1 : player->id;
}

inline void DescribeMeld(std::ostringstream& out, const DfMeld& meld) {
  out << meld.ToString();
  if (meld.jkMap) {
    out << " map";
    for (const auto& [jk, card] : *meld.jkMap)
      out << ' ' << jk->ToString() << '=' << card->ToString();
  }
}

inline void DescribeRanks(std::ostringstream& out, const char* name,
                          const DfGame::RankTable& table) {
  out << name;
  for (const auto& [rank, seat] : table) out << ' ' << RankName(rank) << '=' << SeatId(seat);
  out << '\n';
}

// Everything a rebuilt engine must share with its writer, one fact a line, so a failed
// comparison shows what differs.
inline std::string DescribeState(const DfGame& g) {
  std::ostringstream out;
  BinaryWriter rule;
  g.rule.Write(rule);
  out << "rule";
  for (uint8_t b : rule.bytes()) out << ' ' << static_cast<int>(b);
  out << "\nround " << g.roundCount << " actionId " << g.actionId << '\n';
  if (g.random) out << "random " << g.random->seed() << " count " << g.random->count << '\n';
  out << "phases";
  for (DfGame::Phase p : g.phaseStack) out << ' ' << DfGame::PhaseName(p);
  out << '\n';
  for (const auto& seat : g.players) {
    out << "seat " << seat->id << ' ' << RankName(seat->rank) << ' '
        << DfCard::ArrayToString(seat->hand) << '\n';
  }
  for (const DfMeld& meld : g.field) {
    out << "field ";
    DescribeMeld(out, meld);
    out << '\n';
  }
  out << g.ToStringFieldStatus("status ") << '\n';
  out << "shibari";
  for (DfCard::Suit s : g.shibariSuit) out << ' ' << static_cast<int>(s);
  for (int c : g.shibariCount) out << " c" << c;
  out << " n" << g.shibariCountNumber << '\n';
  DescribeRanks(out, "ranks", g.playersRank);
  DescribeRanks(out, "zenkai", g.playersRankZenkai);
  out << "current " << SeatId(g.playerCurrent) << " last " << SeatId(g.playerLastMeld) << " next "
      << SeatId(g.playerNext) << " preKakumei " << g.preKakumei << '\n';
  out << "all " << DfCard::ArrayToString(g.cardsAll) << '\n';
  out << "blind " << DfCard::ArrayToString(g.cardsBlind) << '\n';
  out << "visible " << DfCard::ArrayToString(g.cardsRemoveVisible) << '\n';
  out << "history " << DfCard::ArrayToString(g.cardsRemoveHistory) << '\n';
  out << "7 " << g._7WatashiInit << ' ' << g._7WatashiNum << ' ' << SeatId(g._7WatashiPlayer) << ' '
      << g._7WatashiKinshi << " 10 " << g._10SuteInit << ' ' << g._10SuteNum << ' '
      << g._10SuteKinshi << " 12 " << g._12BomberInit << ' ' << g._12BomberNum << ' '
      << g._12BomberKinshi << " skip " << g.skipNum << '\n';
  out << "passed";
  for (const DfPlayer* p : g.playersPass) out << ' ' << p->id;
  out << "\nswap";
  for (const auto& cards : g.swapCards) out << ' ' << (cards ? DfCard::ArrayToString(*cards) : "-");
  out << '\n';
  return out.str();
}

// Forwards every call to `inner` and calls `onCall` first, so a test sees the log grow
// record by record. With `exchangeAtOnce` an exchange question is asked again until the
// inner listener answers, so exchange choices are recorded in the order the engine asks.
class ObservingListener : public DfGame::DfEventListener {
 public:
  explicit ObservingListener(DfGame::DfEventListener& inner) : inner_(inner) {}

  std::function<void()> onCall;
  bool exchangeAtOnce = false;

  void onEvent(DfGame::EventId id) override {
    Note();
    inner_.onEvent(id);
  }
  void onFinish(DfPlayer& p) override {
    Note();
    inner_.onFinish(p);
  }
  DfGame::Action getAction(int id, DfPlayer& p, DfMeld& m, bool& k) override {
    Note();
    return inner_.getAction(id, p, m, k);
  }
  std::optional<CardList> getCards(int id, DfPlayer& p, int num,
                                   DfGame::GetCardsType type) override {
    Note();
    const bool exchange =
        type == DfGame::GetCardsType::SWAP || type == DfGame::GetCardsType::SWAP_HINMIN;
    std::optional<CardList> cards = inner_.getCards(id, p, num, type);
    for (int i = 0; exchangeAtOnce && exchange && !cards && i < 1000; ++i) {
      cards = inner_.getCards(id, p, num, type);
    }
    return cards;
  }
  int32_t getRandomSeed() override { return inner_.getRandomSeed(); }
  void OnSwap(DfPlayer& a, DfPlayer& b, const CardList& ca, const CardList& cb) override {
    Note();
    inner_.OnSwap(a, b, ca, cb);
  }
  void OnWatashi(DfPlayer& a, DfPlayer& b, const CardList& c) override {
    Note();
    inner_.OnWatashi(a, b, c);
  }
  void OnSute(DfPlayer& p, const CardList& c) override {
    Note();
    inner_.OnSute(p, c);
  }
  void OnBomber(const std::vector<DfCard::Number>& n, const DfGame::BomberTable& d) override {
    Note();
    inner_.OnBomber(n, d);
  }
  void OnDeal() override { inner_.OnDeal(); }
  void OnSekigae() override {
    Note();
    inner_.OnSekigae();
  }

 private:
  void Note() {
    if (onCall) onCall();
  }
  DfGame::DfEventListener& inner_;
};

// One round as its writer played it.
struct RecordedRound {
  Bytes log;  // the whole log of the round, header first
  size_t headerSize = 0;
  std::string afterSetUp;          // the writer's state right after INIT_ROUND
  std::vector<size_t> recordEnds;  // every size the log had between two records
  std::vector<std::pair<size_t, std::string>> stepEnds;  // log size and state after a step
                                                         // that added records
};

// Rebuilds an engine from `bytes`; the engine is left without a listener.
struct Resumed {
  DfGame game;
  bool isResume = false;
  explicit Resumed(const Bytes& bytes) { game.initOnResume(nullptr, bytes, isResume); }
};

inline Bytes Prefix(const Bytes& bytes, size_t size) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

}  // namespace daifugo::test
