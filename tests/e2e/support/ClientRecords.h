#pragma once
// The record files a client process left in its data folder, read as its next start reads
// them.

#include <filesystem>
#include <optional>

#include "records/HistoryData.h"

namespace e2e {

// The match history (the game's id, its finished rounds, the resume flag, the lobby mode);
// none when the file is missing or unreadable.
std::optional<daifugo::HistoryData> ReadHistory(const std::filesystem::path& dataFolder);
// Replaces the match history the client finds at its next start.
void WriteHistory(const std::filesystem::path& dataFolder, const daifugo::HistoryData& history);

}  // namespace e2e
