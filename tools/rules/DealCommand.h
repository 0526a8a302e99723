// The `deal` command of daifugo-rules: the seats and round-1 hands an engine deals.
#pragma once

#include <cstdint>
#include <string_view>

// Prints the seat ids after init and each seat's round-1 hand, one seat a line. Returns the
// process exit status.
int RunDeal(std::string_view ruleString, int32_t seed);
