/*
 * Takes one snapshot of the round per call and gives the same bytes first to the hook, raw, and
 * then to the file.
 */
#include "table/TableReplayLog.h"

#include <cstdint>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "rules/Base64.h"
#include "rules/DfGame.h"

namespace daifugo::table {

TableReplayLog::TableReplayLog(std::string path, Hook onRound)
    : path_(std::move(path)), onRound_(std::move(onRound)) {}

void TableReplayLog::Append(const DfGame& game) const {
  if (path_.empty() && !onRound_) return;
  const std::vector<uint8_t> replay = game.CreateResumeData();
  if (onRound_) onRound_(std::string(replay.begin(), replay.end()));
  if (path_.empty()) return;
  // Opened in append mode on each call, so earlier lines stay; the stream closes on return.
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  out << Base64::Encode(replay) << '\n';
  if (!out) engine::Logger::Write(engine::LogType::Error, "replays: cannot write " + path_);
}

}  // namespace daifugo::table
