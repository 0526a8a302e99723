// Multicast events: order, removal by handle, snapshot at raise, faulty handlers.
#include "EngineFixture.h"
#include "engine/Event.h"

namespace enginetest {
namespace {

// Built on EngineTest for its captured log, which the last three tests read through logs and
// CountLogs.
class EventTest : public EngineTest {};

TEST_F(EventTest, HandlersRunInOrderAndRemoveByHandle) {
  engine::Event<int> ev;
  std::vector<int> seen;
  const auto a = ev.Add([&](int v) { seen.push_back(v); });
  // The handle is dropped, so this handler stays to the end: Raise(1) gives 1 and 10, and after
  // the removal ev(2) gives only 20.
  ev += [&](int v) { seen.push_back(v * 10); };
  ev.Raise(1);
  EXPECT_TRUE(ev.Remove(a));
  EXPECT_FALSE(ev.Remove(a));
  ev(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

TEST_F(EventTest, RaiseWorksOnSnapshotTakenAtTheRaise) {
  engine::Event<> ev;
  std::vector<std::string> seen;
  // Declared ahead of the first handler, which captures it by reference and reads it only during
  // the raise, when it holds the real handle.
  engine::EventHandle second = 0;
  ev.Add([&] {
    seen.push_back("first");
    ev.Remove(second);                         // still called in this raise
    ev.Add([&] { seen.push_back("added"); });  // only from the next raise
  });
  second = ev.Add([&] { seen.push_back("second"); });
  ev.Raise();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
  seen.clear();
  ev.Raise();
  // This raise adds one more "added" handler, which again has to wait, so the word appears once.
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
}

TEST_F(EventTest, ThrowingHandlerIsLoggedAndOthersStillRun) {
  engine::Event<const std::string&> ev;
  int after = 0;
  ev.Add([](const std::string& s) { throw std::out_of_range("id=" + s); });
  ev.Add([&](const std::string&) { ++after; });
  ev.Raise("7");
  // The handler after the throwing one still ran, and Raise itself let nothing escape to the
  // caller.
  EXPECT_EQ(after, 1);
  ASSERT_EQ(CountLogs(engine::LogType::Exception), 1);
  EXPECT_NE(logs.back().message.find("id=7"), std::string::npos);
  EXPECT_NE(logs.back().message.find("std::out_of_range"), std::string::npos);
}

TEST_F(EventTest, LoggedExceptionNamesItsAttachedCause) {
  try {
    try {
      throw std::out_of_range("rank=7");
    } catch (...) {
      // Attaches the out_of_range being handled to the new runtime_error. The log message must
      // then show both texts, the inner one with its type name.
      std::throw_with_nested(std::runtime_error("resumeDataStr=AAAA"));
    }
  } catch (const std::exception& e) {
    // The second argument names the place and turns up in the stack text as "at replay", not in
    // the message.
    engine::LogException(e, "replay");
  }
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].message.find("resumeDataStr=AAAA"), std::string::npos);
  EXPECT_NE(logs[0].message.find("std::out_of_range: rank=7"), std::string::npos);
  EXPECT_NE(logs[0].stack.find("at replay"), std::string::npos);
}

TEST_F(EventTest, LogSubscriberSeesTypeMessageAndStack) {
  engine::Log("plain");
  engine::LogWarning("careful");
  engine::LogError("broken");
  ASSERT_EQ(logs.size(), 3u);
  EXPECT_EQ(logs[0].type, engine::LogType::Log);
  EXPECT_EQ(logs[1].type, engine::LogType::Warning);
  EXPECT_EQ(logs[2].type, engine::LogType::Error);
  EXPECT_EQ(logs[2].message, "broken");
  EXPECT_FALSE(logs[2].stack.empty());
  // A subscriber that logs cannot recurse.
  auto h = engine::Logger::messageReceived().Add(
      [](engine::LogType, std::string_view, std::string_view) { engine::Log("again"); });
  // The fixture's subscriber captures "once" as the fourth line. The "again" logged from inside
  // the handler reaches no subscriber, so the count stays at 4.
  engine::Log("once");
  // The logger's event is shared by the whole process, so a handler left here would go on running
  // in later tests.
  engine::Logger::messageReceived().Remove(h);
  EXPECT_EQ(logs.size(), 4u);
}

}  // namespace
}  // namespace enginetest
