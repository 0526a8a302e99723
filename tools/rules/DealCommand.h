// The `deal` command of daifugo-rules: the seats and round-1 hands an engine deals.
#pragma once

#include <string_view>
#include <vector>

// Prints the seat ids after init and each seat's round-1 hand, one seat a line. Returns the
// process exit status.
int RunDeal(const std::vector<std::string_view>& args);
