#pragma once
// The table's self-check: the seat panels' hands and counts and the pile compared with the
// engine. A view that shows other than the engine is cosmetic: it goes to the bug report, once
// while it lasts and at most kMaxReports times per table, and play goes on.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace daifugo {
class DfGame;
class DfPlayer;
class PlayerInfoView;
class SutefudaView;
}  // namespace daifugo

namespace daifugo::table {

class TableViewCheck {
 public:
  // Reports of views that show other than the engine, at most, per table.
  static constexpr std::size_t kMaxReports = 20;

  // What the views show against the engine; panel i shows seat players[i]. Empty when they
  // agree, and once the round has finished (the last seat's cards stay in view until the
  // round's end lays them on the pile).
  static std::string Check(const DfGame& game, const std::vector<DfPlayer*>& players,
                           const std::vector<engine::Ref<PlayerInfoView>>& panels,
                           const SutefudaView* pile);
  // One frame's result of Check; `lastEvent` is the newest line of the table's log. A new
  // mismatch is kept and handed to `report` as the bug report's message.
  void Note(const std::string& mismatch, const std::string& lastEvent,
            const std::function<void(const std::string& message)>& report);
  // The mismatches kept, each with the log line it came after.
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  std::string last_;
  std::vector<std::string> errors_;
};

}  // namespace daifugo::table
