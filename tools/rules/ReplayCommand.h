// The `replay` command of daifugo-rules: a round rebuilt from its replay log alone.
#pragma once

#include <string_view>

// Prints the rule string, the seed, the round number and one line per seat (id, rank, cards
// left). Returns the process exit status: 1 for a log the engine cannot rebuild.
int RunReplay(std::string_view replayBase64);
