// The exchange gate: answers reach the engine in its asking order, pass after pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/ExchangeOrder.h"

namespace {

using daifugo::table::ExchangeOrder;

struct Ask {
  int seat;
  bool ready;
  bool admitted;
};

TEST(ExchangeOrderTest, AnAnswerWaitsForEverySeatAskedBeforeItInThePass) {
  struct Case {
    const char* name;
    std::vector<Ask> asks;
  };
  const Case cases[] = {
      {"all ready", {{2, true, true}, {0, true, true}, {3, true, true}}},
      // The first seat has no answer: the later answers wait for the next pass.
      {"first missing",
       {{2, false, false},
        {0, true, false},
        {3, true, false},  // pass 1
        {2, true, true},
        {0, true, true},
        {3, true, true}}},  // pass 2
      // A prefix is handed over; the rest of the pass waits behind the missing seat.
      {"middle missing",
       {{2, true, true},
        {0, false, false},
        {3, true, false},  // pass 1
        {0, false, false},
        {3, true, false},  // pass 2
        {0, true, true},
        {3, true, true}}},  // pass 3
      {"one seat left", {{1, false, false}, {1, false, false}, {1, true, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExchangeOrder order;
    for (size_t i = 0; i < c.asks.size(); ++i) {
      EXPECT_EQ(order.Admit(c.asks[i].seat, c.asks[i].ready), c.asks[i].admitted) << "ask " << i;
    }
  }
}

TEST(ExchangeOrderTest, ResetForgetsAnEarlierExchange) {
  ExchangeOrder order;
  EXPECT_FALSE(order.Admit(0, false));
  order.Reset();
  EXPECT_TRUE(order.Admit(1, true));
}

}  // namespace
