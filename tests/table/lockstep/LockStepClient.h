// One client of the lock-step harness: its own networking client on the real relay, the real
// GameManager with its seat inboxes, a stand-in roster, and a thin engine listener that
// applies the table's rule of who decides a seat: the seat's own client, or the master's
// computer player for computer seats and seats whose player has dropped out. Every client of
// a room runs in this process on one engine application.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "TableFakes.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetListener.h"
#include "rules/DfAI.h"
#include "rules/DfGame.h"
#include "services/AbsentOnlinePlay.h"
#include "services/OnlinePlay.h"
#include "services/RoomMember.h"
#include "table/ExchangeOrder.h"
#include "table/GameManager.h"

namespace lockstep {

class LockStepClient;

// What the clients of one room share: the seat plan, the room's rule and the record of who
// decided what.
struct RoomPlan {
  struct Seat {
    int32_t uniqueId = 0;
    bool npc = false;
  };
  std::string roomName;
  std::vector<Seat> seats;  // index = engine seat id
  daifugo::DfRule rule;
  bool randomRulePerRound = false;
  std::mt19937 rng{1};
  // The seed of round 1, when a test needs a known deal.
  std::optional<int32_t> firstSeed;
  // Every 7-pass, 10-discard and bomber answer is empty (manual counts).
  bool emptySpecialAnswers = false;
  // The seat that lays its hearts 7 to Q whenever it may, and passes otherwise.
  std::optional<int> heartsSeat;

  // (action id, seat, kind, question type) -> the client index that decided it.
  std::map<std::tuple<int, int, int, int>, int> deciders;
  std::vector<std::string> faults;
  // The room's clients; the master starts a round once all of them have ended the last one,
  // as the ready synchronisation between rounds does.
  std::vector<LockStepClient*> members;
  // Card questions answered for the hearts sequence: (action id, type).
  std::vector<std::pair<int, int>> heartsQuestions;

  void Decided(int actionId, int seat, int kind, int type, int client);
};

// Online play as the table sees it, over this client's networking client. A member goes
// offline when the relay reports that his client left; he comes back only through the
// master's roster call, which travels in the relay's order with the master's decisions.
class HarnessRoom : public daifugo::services::AbsentOnlinePlay {
 public:
  HarnessRoom(engine::net::NetClient& net, int32_t ownId, RoomPlan& plan);
  std::vector<std::unique_ptr<tabletest::FakeMember>> roster;

  tabletest::FakeMember* Find(int32_t uniqueId) const;
  std::int32_t GetUniqueId() const override { return ownId_; }
  bool IsConnected() const override { return net_.IsConnected() && net_.InRoom(); }
  bool IsMasterClient() const override { return net_.InRoom() && net_.IsMasterClient(); }
  std::int32_t MasterActor() const override;
  bool IsMessageQueuePaused() const override { return net_.IsMessageQueuePaused(); }
  bool CallOthers(std::string_view method, const engine::net::CallArgs& args) override;
  std::optional<daifugo::services::RoomSummary> RoomInfo() const override;
  std::vector<daifugo::services::RoomMember*> Players() const override;

 private:
  engine::net::NetClient& net_;
  int32_t ownId_;
  RoomPlan& plan_;
};

class LockStepClient : public engine::net::NetListener, public daifugo::DfGame::DfEventListener {
 public:
  static constexpr const char* kJoinCall = "SuccessJoinRoomRPC";
  static constexpr const char* kRosterCall = "HarnessRosterRPC";

  // `creates` makes the room (this client is its first master); `onlineFrom` seeds the
  // roster's online flags (a late joiner takes the master's view).
  LockStepClient(int index, int32_t uniqueId, std::uint16_t port, RoomPlan& plan, bool creates,
                 const HarnessRoom* onlineFrom = nullptr);
  ~LockStepClient() override;

  // One turn of the client's own loop: starts the next round's set-up, then steps the engine
  // until it waits for a decision or the round ends.
  void Step();
  bool InRoom() const { return net.InRoom(); }
  bool InitFailed() const { return initFailed_; }
  int roundsDone() const { return roundsDone_; }
  int CurrentRound() const;
  int LastRoundEnded() const { return replays.empty() ? 0 : replays.rbegin()->first; }

  const int index;
  const int32_t uniqueId;
  engine::net::NetClient net;
  RoomPlan& plan;
  HarnessRoom room;
  tabletest::FakeServer server;
  daifugo::table::GameManager* manager = nullptr;
  int roundsWanted = 5;
  // A frozen client stops stepping its engine (about to drop out).
  bool frozen = false;
  // As master, exchange answers of this round wait (swapHeld set) while it is not 0.
  int holdSwapRound = 0;
  bool swapHeld = false;
  // The replay bytes at each round's end, by round number.
  std::map<int, std::vector<uint8_t>> replays;
  // The ranks at each round's end, by round number: seat id -> rank.
  std::map<int, std::vector<int>> ranks;

  // ---- engine::net::NetListener ----
  void OnMemberEntered(const engine::net::MemberInfo& member) override;
  void OnMemberLeft(const engine::net::MemberInfo& member) override;
  void OnCall(const engine::net::NetCall& call) override;

  // ---- DfGame::DfEventListener ----
  void onEvent(daifugo::DfGame::EventId id) override;
  daifugo::DfGame::Action getAction(int actionId, daifugo::DfPlayer& player, daifugo::DfMeld& meld,
                                    bool& doKakumei) override;
  std::optional<daifugo::DfGame::CardList> getCards(int actionId, daifugo::DfPlayer& player,
                                                    int num,
                                                    daifugo::DfGame::GetCardsType type) override;
  int32_t getRandomSeed() override;

 private:
  // This client decides the seat now: its own seat, or as master a computer or dropped seat.
  bool Decides(const daifugo::DfPlayer& player) const;
  bool IsOwnSeat(const daifugo::DfPlayer& player) const;
  daifugo::DfAI& Ai(daifugo::DfPlayer& player);
  daifugo::DfGame::Action Decide(daifugo::DfPlayer& player, daifugo::DfMeld& meld);
  void EndRound();
  // The master waits for every other client of the room to end the round it ended.
  bool OthersReady() const;
  // Decides and sends the seat's cards.
  daifugo::DfGame::CardList DecideCards(int actionId, daifugo::DfPlayer& player, int num,
                                        daifugo::DfGame::GetCardsType type,
                                        daifugo::table::GamePlayer& inbox);

  enum class State { Joining, Idle, Init, Play };
  State state_ = State::Joining;
  bool creates_;
  bool lobbyRequested_ = false;
  bool roomRequested_ = false;
  engine::Task init_;
  bool initFailed_ = false;
  bool waiting_ = false;
  bool roundEnded_ = false;
  int roundsDone_ = 0;
  std::array<daifugo::DfAI, 5> ais_;
  std::array<bool, 5> aiStale_{};
  daifugo::table::ExchangeOrder exchangeOrder_;
};

// Pumps the networking clients, runs one engine frame and steps every client, until `done`
// holds or `seconds` of real time pass; waits on the sockets while nothing is to be read.
// `extras` are further networking clients pumped alongside.
bool RunUntil(const std::vector<LockStepClient*>& clients, const std::function<bool()>& done,
              double seconds, const std::vector<engine::net::NetClient*>& extras = {});

// A rule with every option at a random valid value, for that many players.
daifugo::DfRule RandomRule(std::mt19937& rng, int playerNum);

}  // namespace lockstep
