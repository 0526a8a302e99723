// The user's five named rule sets and the selected one, stored as one binary record file
// ("u2vUj43cFGJ1": the cursor, then five times a name and a rule form). The rules layer does
// no file work: the owner passes a Storage whose callbacks read, write and delete the file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/DfRule.h"
#include "rules/RuleFormOptions.h"

namespace daifugo {

class BinaryReader;
class BinaryWriter;

class RuleSet {
 public:
  static constexpr std::string_view KEY_RULESET = "u2vUj43cFGJ1";
  static constexpr int32_t SET_MAX = 5;

  struct Storage {
    // The whole file, or nullopt when it does not exist.
    std::function<std::optional<std::vector<uint8_t>>()> load;
    // Replaces the file with the bytes.
    std::function<void(std::span<const uint8_t>)> save;
    // Deletes the file if it exists.
    std::function<void()> remove;
    // The server switches in force when a form is written.
    std::function<RuleFormOptions()> formOptions;
    // Told why a damaged file was replaced by the defaults.
    std::function<void(const std::string&)> onLoadError;
  };

  std::array<std::string, SET_MAX> setNames;
  std::array<DfRule, SET_MAX> rules;
  int32_t cursorPos = 0;

  // The defaults of Init, with no storage.
  RuleSet();
  // Init, then OnCreate.
  explicit RuleSet(Storage storage);

  // Cursor 0; set i named "ルールセット" + (i + 1) with a default rule.
  void Init();
  // Loads the file over the sets; a missing file keeps the defaults, a damaged one (cut
  // short, a bad rule form, a bad name, a cursor outside 0..4) resets all five sets.
  void OnCreate();
  // Cursor, then per set the name and the rule form. Reads over the existing records.
  void Read(BinaryReader& r);
  void Write(BinaryWriter& w, RuleFormOptions options = {}) const;
  void Save();
  // Deletes the file; the sets in memory stay.
  void Clear();
  // A default rule for the set at position (0..4); the name stays; saved at once.
  void ResetRule(int32_t position);
  // Moves the cursor by delta with wrap-around, then saves.
  void Move(int32_t delta);
  int32_t GetCursorPos(int32_t delta) const;

  DfRule& currentRule() { return rules[static_cast<size_t>(cursorPos)]; }
  const DfRule& currentRule() const { return rules[static_cast<size_t>(cursorPos)]; }
  const std::string& currentSetName() const { return setNames[static_cast<size_t>(cursorPos)]; }

 private:
  Storage storage_;
};

}  // namespace daifugo
