// A relay at its user limit, with client processes over the real relay and game server: three
// password rooms fill every slot, the next one to open the lobby gets the crowded text, the
// rooms carry on untouched, and a slot freed by a leaver lets the next one in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoopbackFixture.h"

namespace daifugo::onlinetest {
namespace {

constexpr int kRooms = 3;
constexpr int kMembersPerRoom = 3;
constexpr int kUsers = kRooms * kMembersPerRoom;

class CrowdedRelayLoopbackTest : public LoopbackFixture {
 protected:
  CrowdedRelayLoopbackTest()
      : LoopbackFixture("device-crowded-", {"--max-users", std::to_string(kUsers)}) {}

  static std::string Word(int room) { return "crowd" + std::to_string(room); }
  static int Errors(const ClientProcess& c) {
    int n = 0;
    for (const std::string& line : c.lines) n += line.rfind("error-", 0) == 0;
    return n;
  }
};

TEST_F(CrowdedRelayLoopbackTest, AFullRelayTurnsTheNextOneAwayWithTheCrowdedTextAndKeepsItsRooms) {
  for (int room = 0; room < kRooms; ++room) {
    for (int member = 0; member < kMembersPerRoom; ++member) {
      ClientProcess& c = Client("password");
      c.Drain(150);  // the lobby's list, which names the room once its creator is in
      c.Send("password " + Word(room));
      ASSERT_FALSE(c.Expect(member == 0 ? "master yes" : "joined yes").empty())
          << "room " << room << " member " << member;
    }
  }
  const auto master = [this](int room) -> ClientProcess& {
    return *clients_[static_cast<std::size_t>(room * kMembersPerRoom)];
  };
  for (int room = 0; room < kRooms; ++room) {
    const std::string first = Id(room * kMembersPerRoom);
    const std::string last = Id(room * kMembersPerRoom + kMembersPerRoom - 1);
    EXPECT_FALSE(master(room).Expect("roster " + first + ":.*" + last + ":.*").empty())
        << master(room).Last("roster");
  }

  std::vector<int> errorsBefore;
  for (const auto& c : clients_) errorsBefore.push_back(Errors(*c));
  ClientProcess& late = Started();
  late.Send("scene-lobby zenkoku");
  EXPECT_FALSE(
      late.Expect(
              "error-lobby 申し訳ございません。  現在サーバーが混み合っています。  時間をおいて接続してください。")
          .empty())
      << late.Last("error");

  // The refusal touched no room: a member leaving is seen by its master as before.
  ClientProcess& leaver = *clients_[kMembersPerRoom - 1];
  leaver.Send("leave");
  ASSERT_FALSE(leaver.Expect("left").empty());
  const auto without = [&] {
    return master(0).Last("roster").find(Id(kMembersPerRoom - 1) + ":") == std::string::npos;
  };
  for (int i = 0; i < 100 && !without(); ++i) master(0).Drain(50);
  EXPECT_TRUE(without()) << master(0).Last("roster");
  EXPECT_NE(master(0).Last("roster").find(Id(1) + ":"), std::string::npos);
  for (std::size_t k = 0; k < errorsBefore.size(); ++k) {
    EXPECT_EQ(Errors(*clients_[k]), errorsBefore[k])
        << "client " << k << ": " << clients_[k]->Last("error");
  }

  // A leaver that quits frees its slot for the next one.
  clients_[kMembersPerRoom - 1].reset();
  ClientProcess& next = Started();
  next.Send("lobby zenkoku");
  EXPECT_FALSE(next.Expect("lobby 0").empty()) << next.Last("lobby");
}

}  // namespace
}  // namespace daifugo::onlinetest
