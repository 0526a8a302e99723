/*
 * Checks a list of enum values that keeps order and repeats beside a 32-bit membership mask,
 * through each kind of erase and assignment.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rules/OrderedFlags.h"

namespace daifugo {
namespace {

// 0 and 31 are the ends of a 32-bit mask; 40 lies beyond it, so Far must be found without a bit.
enum class Flag { A = 0, B = 3, C = 31, Far = 40 };

std::vector<Flag> Values(const OrderedFlags<Flag>& flags) {
  return {flags.begin(), flags.end()};
}

// Repeats keep their bit until the last one goes; values without a bit are still found.
TEST(OrderedFlags, KeepsOrderRepeatsAndMembership) {
  OrderedFlags<Flag> flags = {Flag::B, Flag::A, Flag::B, Flag::Far};
  EXPECT_TRUE(flags.Has(Flag::B));
  EXPECT_TRUE(flags.Has(Flag::Far));
  EXPECT_FALSE(flags.Has(Flag::C));
  EXPECT_EQ(flags.bits(), (1u << 0) | (1u << 3));
  // Only the first B goes, so the second keeps the bit set.
  flags.EraseOnce(Flag::B);
  EXPECT_EQ(Values(flags), (std::vector<Flag>{Flag::A, Flag::B, Flag::Far}));
  EXPECT_TRUE(flags.Has(Flag::B));
  flags.push_back(Flag::C);
  flags.push_back(Flag::B);
  flags.EraseAll(Flag::B);
  EXPECT_EQ(Values(flags), (std::vector<Flag>{Flag::A, Flag::Far, Flag::C}));
  EXPECT_FALSE(flags.Has(Flag::B));
  flags.EraseIf([](Flag f) { return f != Flag::C; });
  EXPECT_EQ(Values(flags), (std::vector<Flag>{Flag::C}));
  EXPECT_EQ(flags.bits(), 1u << 31);
  // Assignment must rebuild the mask: the bit of C goes and Far adds none.
  flags = std::vector<Flag>{Flag::Far};
  EXPECT_TRUE(flags.Has(Flag::Far));
  EXPECT_EQ(flags.bits(), 0u);
  flags.EraseOnce(Flag::A);  // absent: nothing happens
  EXPECT_EQ(flags.size(), 1u);
  flags.clear();
  EXPECT_FALSE(flags.Has(Flag::Far));
  EXPECT_TRUE(flags.empty());
}

}  // namespace
}  // namespace daifugo
