#pragma once
// The replay log of a table's finished rounds: each round's replay bytes (the engine's resume
// data) go to a hook and, Base64 encoded one line a round, to the end of a file. Either may be
// absent; with neither nothing is made.

#include <functional>
#include <string>

namespace daifugo {
class DfGame;
}  // namespace daifugo

namespace daifugo::table {

class TableReplayLog {
 public:
  using Hook = std::function<void(const std::string& replay)>;

  TableReplayLog() = default;
  TableReplayLog(std::string path, Hook onRound);

  // The round the engine has just finished; a file that cannot be written is logged as an
  // error and play goes on.
  void Append(const DfGame& game) const;

 private:
  std::string path_;
  Hook onRound_;
};

}  // namespace daifugo::table
