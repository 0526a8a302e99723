// The game server under clients that would take the service from others, on its default
// limits: slow and oversized requests, slow clients from many addresses, busy keep-alive
// clients, a second server on its port, floods of new accounts and requests.
#include "GameServerHostileTest.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RawHttp.h"

namespace daifugo::hostile {
namespace {

using namespace std::chrono_literals;

// The sockets of `fds` that the server closes, once `count` of them are closed or `wait` ends.
std::vector<int> ClosedOf(const std::vector<int>& fds, std::size_t count,
                          std::chrono::milliseconds wait) {
  std::vector<int> closed;
  const auto until = Clock::now() + wait;
  while (closed.size() < count && Clock::now() < until) {
    for (const int fd : fds) {
      if (std::find(closed.begin(), closed.end(), fd) == closed.end() && ClosedWithin(fd, 1ms)) {
        closed.push_back(fd);
      }
    }
  }
  // Any more closed by now are counted too.
  for (const int fd : fds) {
    if (std::find(closed.begin(), closed.end(), fd) == closed.end() && ClosedWithin(fd, 50ms)) {
      closed.push_back(fd);
    }
  }
  return closed;
}

// The answers read from `fd` within `wait`, up to `count`; their statuses in order.
std::vector<int> AnswersOf(int fd, std::size_t count, std::chrono::milliseconds wait) {
  std::vector<int> statuses;
  std::string got;
  const auto until = Clock::now() + wait;
  while (statuses.size() < count && Clock::now() < until) {
    const std::size_t end = got.find("\r\n\r\n");
    if (end != std::string::npos) {
      // A head without a length (100 Continue) has no body.
      const std::size_t length = got.substr(0, end).find("Content-Length: ");
      const std::size_t whole =
          end + 4 + (length == std::string::npos ? 0 : std::stoul(got.substr(length + 16)));
      if (got.size() >= whole) {
        statuses.push_back(std::atoi(got.c_str() + 9));
        got.erase(0, whole);
        continue;
      }
    }
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10) <= 0) continue;
    char buffer[65536];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return statuses;
}

TEST_F(GameServerHostileTest, SlowBodiesAndBusyClientsLeaveANinthClientServedAtOnce) {
  Start();
  // Seventeen connections from one address send a head and then a trickle of their body.
  // Sixteen are the limit of an address: one of them is closed at once.
  std::vector<int> slow;
  for (int i = 0; i < 17; ++i) {
    const int fd = ConnectFrom("127.0.0.2", port());
    ASSERT_GE(fd, 0);
    // Half of them trickle the head itself.
    const std::string head = RequestHead("get_status", "100");
    SendAll(fd, i % 2 == 0 ? head + "x" : head.substr(0, 30));
    slow.push_back(fd);
  }
  const std::vector<int> closed = ClosedOf(slow, 1, 3000ms);
  ASSERT_EQ(closed.size(), 1u);
  ::close(closed[0]);
  std::erase(slow, closed[0]);

  // Eight keep-alive clients ask again as soon as each answer is in.
  std::atomic<bool> stop{false};
  std::atomic<int> answered{0};
  std::vector<std::thread> busy;
  for (int i = 0; i < 8; ++i) {
    busy.emplace_back([&, i] {
      const int fd = ConnectFrom("127.0.0.3", port());
      const std::string body = StatusBody("busy-device-" + std::to_string(i));
      const std::string request = RequestHead("get_status", std::to_string(body.size())) + body;
      while (fd >= 0 && !stop && SendAll(fd, request) && ReadAnswer(fd, 2s).status == 200) {
        ++answered;
      }
      if (fd >= 0) ::close(fd);
    });
  }
  // On a busy machine the busy clients take longer to get going; they need not be quick.
  const auto busyUntil = Clock::now() + 20s;
  while (answered < 64 && Clock::now() < busyUntil) std::this_thread::sleep_for(1ms);
  EXPECT_GE(answered, 64);

  // A ninth client left waiting for a worker would wait for good (the busy ones never stop):
  // each of a few tries is answered, and the quickest within 100 ms, however loaded the
  // machine is when one of them happens to run.
  auto quickest = Clock::duration::max();
  for (int i = 0; i < 5 && quickest >= 100ms; ++i) {
    const auto start = Clock::now();
    const HttpAnswer ninth =
        Post("127.0.0.1", port(), "get_status", StatusBody("ninth-device-" + std::to_string(i)));
    quickest = std::min(quickest, Clock::now() - start);
    EXPECT_EQ(ninth.status, 200);
    EXPECT_FALSE(IsErrorBlock(ninth.body));
  }
  EXPECT_LT(quickest, 100ms);
  stop = true;
  for (std::thread& t : busy) t.join();

  // The trickling clients lose their connections once the request deadline (5 s) passes.
  for (const int fd : slow) {
    EXPECT_TRUE(ClosedWithin(fd, 6s));
    ::close(fd);
  }
}

TEST_F(GameServerHostileTest, SlowClientsFromManyAddressesLeaveALegitimateRequestAnswered) {
  Start();
  // 40 addresses hold 16 connections each (their limit), every one in the middle of a
  // request it sends a byte at a time: each costs the server a socket, never a thread.
  std::vector<int> slow;
  for (int address = 1; address <= 40; ++address) {
    for (int i = 0; i < 16; ++i) {
      const int fd = ConnectFrom("127.0.2." + std::to_string(address), port());
      ASSERT_GE(fd, 0);
      const std::string head = RequestHead("get_status", "100");
      SendAll(fd, i % 2 == 0 ? head + "x" : head.substr(0, 30));
      slow.push_back(fd);
    }
  }
  for (int i = 0; i < 3; ++i) {
    for (const int fd : slow) SendAll(fd, "x");
    const auto start = Clock::now();
    const HttpAnswer answer = Post("127.0.0.1", port(), "get_status",
                                   StatusBody("legitimate-device-" + std::to_string(i)));
    EXPECT_LT(Clock::now() - start, 1000ms);
    EXPECT_EQ(answer.status, 200);
    EXPECT_FALSE(IsErrorBlock(answer.body));
  }
  // None of them got an answer or was dropped early: they were all still being read.
  std::size_t open = 0;
  for (const int fd : slow) open += ClosedWithin(fd, 0ms) ? 0 : 1;
  EXPECT_EQ(open, slow.size());
  for (const int fd : slow) ::close(fd);
}

TEST_F(GameServerHostileTest, LargeBodiesHeldAtOnceAreBoundedInAll) {
  Start();
  // Connections from 20 addresses declare bodies near the cap and send none of them: past the
  // memory that large bodies share, the server refuses them from the head.
  constexpr std::size_t kDeclared = 1000000;
  std::vector<int> sent;
  for (int address = 1; address <= 20; ++address) {
    for (int i = 0; i < 16; ++i) {
      const int fd = ConnectFrom("127.0.3." + std::to_string(address), port());
      ASSERT_GE(fd, 0);
      SendAll(fd, RequestHead("get_status", std::to_string(kDeclared)));
      sent.push_back(fd);
    }
  }
  // The refused ones are answered and closed as the server reads their heads, which a busy
  // machine does late: look again until the ones still open fit in the shared memory.
  constexpr std::size_t kShared = 256u * 1024 * 1024;
  std::vector<int> held = sent;
  int refused = 0;
  for (const auto until = Clock::now() + 10s;;) {
    std::vector<int> waiting;
    for (const int fd : held) {
      const HttpAnswer answer = ReadAnswer(fd, 1ms);
      const bool refusal = answer.status == 200 && IsErrorBlock(answer.body) && answer.closes;
      refused += refusal ? 1 : 0;
      // One the server ended without an answer holds nothing either.
      if (refusal || ClosedWithin(fd, 1ms)) {
        ::close(fd);
      } else {
        waiting.push_back(fd);
      }
    }
    held = std::move(waiting);
    if (held.size() * kDeclared <= kShared || Clock::now() >= until) break;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_GT(refused, 0);
  EXPECT_LE(held.size() * kDeclared, kShared);
  // Small requests are not held back, and a large body is read again once the others went.
  EXPECT_FALSE(IsErrorBlock(Post("127.0.0.1", port(), "get_status", StatusBody("small-1")).body));
  for (const int fd : held) ::close(fd);
  const auto until = Clock::now() + 2s;
  HttpAnswer large;
  do {
    large = Post("127.0.0.1", port(), "get_status", std::string(kDeclared, 'x'));
  } while (large.closes && Clock::now() < until);
  EXPECT_EQ(large.status, 200);
  EXPECT_FALSE(large.closes);  // read and answered, not refused from its head
}

TEST_F(GameServerHostileTest, BodyLengthsBeyondTheCapAreRefusedFromTheHead) {
  Start();
  for (const char* length :
       {"1048577", "99999999999", "-5", "12abc", "", "184467440737095516160"}) {
    SCOPED_TRACE(length);
    const int fd = ConnectFrom("127.0.0.4", port());
    ASSERT_GE(fd, 0);
    const auto start = Clock::now();
    ASSERT_TRUE(SendAll(fd, RequestHead("get_status", length)));
    const HttpAnswer answer = ReadAnswer(fd, 1000ms);
    EXPECT_LT(Clock::now() - start, 100ms);
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(IsErrorBlock(answer.body));
    EXPECT_TRUE(answer.closes);
    EXPECT_TRUE(ClosedWithin(fd, 1000ms));
    ::close(fd);
  }
  // A body within the cap is still read and answered.
  const std::string body = StatusBody("device-in-the-cap");
  EXPECT_FALSE(IsErrorBlock(Post("127.0.0.4", port(), "get_status", body).body));
}

TEST_F(GameServerHostileTest, ClientsConnectingAtOnceAreAllTakenIn) {
  Start();
  // More connections than a short listen backlog holds, at the same moment: none of them may
  // wait for the kernel's retransmission of its connect (a second).
  std::vector<std::thread> clients;
  std::atomic<int> connected{0};
  std::atomic<int> slow{0};
  for (int i = 0; i < 64; ++i) {
    clients.emplace_back([&, i] {
      const auto start = Clock::now();
      const int fd = ConnectFrom("127.0.1." + std::to_string(1 + i / 8), port());
      if (fd < 0) return;
      ++connected;
      if (Clock::now() - start > 500ms) ++slow;
      ::close(fd);
    });
  }
  for (std::thread& t : clients) t.join();
  EXPECT_EQ(connected, 64);
  EXPECT_EQ(slow, 0);
}

TEST_F(GameServerHostileTest, ASecondServerOnATakenPortExitsBeforeMakingAnyFile) {
  Start();
  const std::string other = (folder_.path() / "other").string();
  EXPECT_EQ(RunServer("--port " + std::to_string(port()) + " --db " + other + "/game.db" +
                      " --secret-file " + other + "/secret"),
            1);
  EXPECT_NE(ServerErrors().find("cannot listen"), std::string::npos) << ServerErrors();
  // It found the port taken before it made its folder, database or secret.
  EXPECT_FALSE(std::filesystem::exists(other));
  // The first one still serves.
  EXPECT_FALSE(IsErrorBlock(Post("127.0.0.1", port(), "get_status", StatusBody("device-1")).body));
}

TEST_F(GameServerHostileTest, NewAccountsPerAddressAreLimited) {
  Start();
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const auto answer =
        Post("127.0.0.5", port(), "get_status", StatusBody("new-device-" + std::to_string(i)));
    ASSERT_EQ(answer.status, 200);
    EXPECT_FALSE(IsErrorBlock(answer.body));
  }
  EXPECT_TRUE(
      IsErrorBlock(Post("127.0.0.5", port(), "get_status", StatusBody("new-device-x")).body));
  // Known devices of that address and new ones elsewhere are served.
  EXPECT_FALSE(
      IsErrorBlock(Post("127.0.0.5", port(), "get_status", StatusBody("new-device-3")).body));
  EXPECT_FALSE(
      IsErrorBlock(Post("127.0.0.6", port(), "get_status", StatusBody("new-device-x")).body));
}

TEST_F(GameServerHostileTest, RequestsPerAddressAreLimited) {
  Start();
  const int fd = ConnectFrom("127.0.0.7", port());
  ASSERT_GE(fd, 0);
  const std::string body = StatusBody("rapid-device-0");
  const std::string request = RequestHead("get_status", std::to_string(body.size())) + body;
  int refused = 0;
  int firstRefused = -1;
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(SendAll(fd, request));
    const HttpAnswer answer = ReadAnswer(fd, 2s);
    ASSERT_EQ(answer.status, 200);
    if (IsErrorBlock(answer.body) && refused++ == 0) firstRefused = i;
  }
  ::close(fd);
  EXPECT_GT(refused, 0);
  EXPECT_GE(firstRefused, 50);  // a burst of 60 is allowed
  EXPECT_FALSE(IsErrorBlock(Post("127.0.0.8", port(), "get_status", body).body));
}

TEST_F(GameServerHostileTest, RequestsHowEverTheyArriveAreAnsweredInOrderOnOneConnection) {
  Start();
  const std::string body = StatusBody("device-in-pieces");
  const std::string head = RequestHead("get_status", std::to_string(body.size()));
  const std::string request = head + body;
  std::string expecting = head;
  expecting.insert(expecting.size() - 2, "Expect: 100-continue\r\n");
  std::string pipelined;
  for (int i = 0; i < 1000; ++i) pipelined += request;
  struct Case {
    const char* name;
    std::vector<std::string> sends;
    std::vector<int> statuses;
  };
  const std::vector<Case> cases = {
      {"head and body at once", {request}, {200}},
      {"the body later", {head, body}, {200}},
      {"the head split in its fields",
       {head.substr(0, 20), head.substr(20, 30), head.substr(50) + body},
       {200}},
      {"the body a byte first", {head + body.substr(0, 1), body.substr(1)}, {200}},
      {"a continue asked for", {expecting, body}, {100, 200}},
      {"two in one send", {request + request}, {200, 200}},
      {"a thousand in one send", {pipelined}, std::vector<int>(1000, 200)},
  };
  int source = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = ConnectFrom("127.0.0." + std::to_string(source++), port());
    ASSERT_GE(fd, 0);
    for (const std::string& bytes : c.sends) {
      ASSERT_TRUE(SendAll(fd, bytes));
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(AnswersOf(fd, c.statuses.size(), 5000ms), c.statuses);
    // The connection serves the next request as well.
    ASSERT_TRUE(SendAll(fd, request));
    EXPECT_EQ(AnswersOf(fd, 1, 2000ms), std::vector<int>{200});
    ::close(fd);
  }
}

}  // namespace
}  // namespace daifugo::hostile
