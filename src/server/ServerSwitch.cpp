/*
 * Keeps the latest plain and dated switches from the server and answers questions about them. Each
 * parser empties its own map first, so a switch absent from the new answer is gone rather than
 * left at its old value. Dated switches are kept as local date-times for isBackword and also
 * handed to BackwardSwitches as system-clock time points.
 */
#include "server/ServerSwitch.h"

#include <algorithm>
#include <chrono>

#include "foundation/storage/BackwardSwitches.h"
#include "server/BuildConst.h"
#include "server/ClientDevice.h"
#include "server/DeviceClock.h"
#include "server/ServerLog.h"

namespace daifugo {

void ServerSwitch::ParseResponseSwitch(const MessagePackData& system) {
  dic_.clear();
  if (system.ContainsKey("switch")) {
    const MessagePackData block = system.GetData("switch");
    for (const ProtocolValue::Entry& entry : block.entries()) {
      // Values stay as text; a reader such as TryGetMovieCap parses its own.
      dic_[entry.first] = MessagePackData::ToText(entry.second, entry.first);
    }
  }
  if (BuildConst::APP_DEBUG()) {
    std::int32_t cap = 0;
    const bool found = TryGetMovieCap(&cap);
    ServerLog::Write("movie_cap_heart=" + std::to_string(cap) + "," + (found ? "True" : "False"));
  }
}

void ServerSwitch::ParseResponseBackward(const MessagePackData& system) {
  dicBackword_.clear();
  if (system.ContainsKey("backward")) {
    const MessagePackData block = system.GetData("backward");
    for (const ProtocolValue::Entry& entry : block.entries()) {
      dicBackword_[entry.first] = MessagePackData::ParseDate(
          MessagePackData::ToText(entry.second, entry.first), entry.first);
    }
  }
  // The table and the rule forms read the dated switches through the foundation.
  const DateTime localNow = DeviceClock::LocalNow();
  // Both clocks are read once, before the loop, so that all switches are shifted from the same
  // now. A date two hours after localNow becomes utcNow plus two hours.
  const auto utcNow = std::chrono::system_clock::now();
  BackwardSwitches::BackwardMap backward;
  // The server may send any date, but the system clock's time points reach only about 292
  // years either way; a switch dated further off keeps its side of now through a bounded
  // offset instead of overflowing.
  constexpr auto kMaxOffset =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::years(100));
  for (const auto& [key, date] : dicBackword_) {
    const auto offset =
        std::clamp<std::chrono::milliseconds>(date - localNow, -kMaxOffset, kMaxOffset);
    backward[key] =
        utcNow + std::chrono::duration_cast<std::chrono::system_clock::duration>(offset);
  }
  BackwardSwitches::SetBackward(std::move(backward));
  if (BuildConst::APP_DEBUG()) {
    ServerLog::Write(std::string("bwChooseShuffle=") + (BwChooseShuffle() ? "True" : "False") +
                     ",");
  }
}

// A missing key and an unparsable number both give false with `cap` at 0, so a bad value does not
// throw at the caller.
bool ServerSwitch::TryGetMovieCap(std::int32_t* cap) const {
  *cap = 0;
  const auto found = dic_.find("movie_cap_heart");
  if (found == dic_.end()) return false;
  try {
    *cap = MessagePackData::ParseInt(found->second, "movie_cap_heart");
    return true;
  } catch (const MessagePackError&) {
    *cap = 0;
    return false;
  }
}

bool ServerSwitch::isBackword(std::string_view key) const {
  const auto found = dicBackword_.find(key);
  // An unknown key is off, and a switch goes off at the exact moment of its date.
  return found != dicBackword_.end() && found->second > DeviceClock::LocalNow();
}

bool ServerSwitch::BwChooseShuffle() {
  return instance().isBackword("choose_shuffle");
}

}  // namespace daifugo
