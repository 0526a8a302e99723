/*
 * Reads and replaces a client's match history from the test process, through the game's own
 * SaveManager and HistoryData. Both calls point the process-wide data folder at the client's
 * folder and leave it there, so later code in the test that uses the data folder works in that one
 * too.
 */
#include "support/ClientRecords.h"

#include <exception>
#include <vector>

#include "engine/DataFolder.h"
#include "foundation/storage/SaveManager.h"
#include "records/HistoryManager.h"
#include "rules/BinaryReader.h"

namespace e2e {

std::optional<daifugo::HistoryData> ReadHistory(const std::filesystem::path& dataFolder) {
  engine::DataFolder::SetPath(dataFolder);
  // Loading and parsing share one try, so a history that breaks off halfway is dropped and not
  // returned in part.
  try {
    const std::vector<std::uint8_t> bytes =
        daifugo::SaveManager::Load(daifugo::HistoryManager::KEY_HISTORY_PLAYERS);
    daifugo::BinaryReader reader(bytes);
    daifugo::HistoryData history;
    history.Read(reader);
    return history;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void WriteHistory(const std::filesystem::path& dataFolder, const daifugo::HistoryData& history) {
  engine::DataFolder::SetPath(dataFolder);
  daifugo::SaveManager::Save(daifugo::HistoryManager::KEY_HISTORY_PLAYERS,
                             [&history](daifugo::BinaryWriter& w) { history.Write(w); });
}

}  // namespace e2e
