#pragma once
// The chat phrases the status answer hands out, in order: a built-in list, or one phrase per
// line of a file (blank lines skipped).

#include <optional>
#include <string>
#include <vector>

namespace daifugo::gameserver {

std::vector<std::string> DefaultChatPhrases();
// The file's phrases; nothing when it cannot be read or holds no phrase.
std::optional<std::vector<std::string>> ReadChatPhrases(const std::string& path);
// The same for any list kept one entry per line (the word check's list).
std::optional<std::vector<std::string>> ReadLineList(const std::string& path);

}  // namespace daifugo::gameserver
