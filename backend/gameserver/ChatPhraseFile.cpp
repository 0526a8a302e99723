/*
 * Supplies phrases from a fixed list or from a file's non-blank lines, in file order.
 */
#include "ChatPhraseFile.h"

#include <fstream>

namespace daifugo::gameserver {

std::vector<std::string> DefaultChatPhrases() {
  return {"よろしくお願いします！", "ありがとう！",         "ナイス！",
          "ごめんなさい",           "おつかれさまでした！", "もう一回やりましょう！"};
}

std::optional<std::vector<std::string>> ReadChatPhrases(const std::string& path) {
  return ReadLineList(path);
}

std::optional<std::vector<std::string>> ReadLineList(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> phrases;
  std::string line;
  while (std::getline(in, line)) {
    // Binary mode keeps the '\r' of CRLF files, so "Hi\r" becomes "Hi" and a lone "\r" turns empty
    // and is skipped.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    phrases.push_back(line);
  }
  if (phrases.empty()) return std::nullopt;
  return phrases;
}

}  // namespace daifugo::gameserver
