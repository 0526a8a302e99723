/*
 * Keeps the rule sets in memory and copies them whole to and from the storage callbacks.
 * Construction fills in the defaults and then loads over them, while ResetRule and Move change
 * memory first and save at once. Read takes its fields by position, so it must follow the order in
 * which Write puts them.
 */
#include "rules/RuleSet.h"

#include <stdexcept>
#include <utility>

#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DataError.h"

namespace daifugo {

RuleSet::RuleSet() {
  Init();
}

RuleSet::RuleSet(Storage storage) : storage_(std::move(storage)) {
  Init();
  OnCreate();
}

void RuleSet::Init() {
  cursorPos = 0;
  for (int32_t i = 0; i < SET_MAX; ++i) {
    setNames[static_cast<size_t>(i)] = "ルールセット" + std::to_string(i + 1);
    rules[static_cast<size_t>(i)] = DfRule();
  }
}

void RuleSet::OnCreate() {
  if (!storage_.load) return;
  const std::optional<std::vector<uint8_t>> bytes = storage_.load();
  if (!bytes) return;
  try {
    BinaryReader r(*bytes);
    Read(r);
  } catch (const DataError& e) {
    if (storage_.onLoadError) storage_.onLoadError(e.what());
    // Read overwrites the members as it goes, so a failure in the third set leaves the first two
    // already replaced; starting again from the defaults avoids a mix.
    Init();
  }
}

void RuleSet::Read(BinaryReader& r) {
  const int32_t cursor = r.ReadInt32();
  // Checked before it is stored, because currentRule and currentSetName index the arrays with it
  // unchecked.
  if (cursor < 0 || cursor >= SET_MAX) {
    throw DataError(DataError::Kind::OutOfRange, "cursorPos=" + std::to_string(cursor));
  }
  cursorPos = cursor;
  for (int32_t i = 0; i < SET_MAX; ++i) {
    setNames[static_cast<size_t>(i)] = r.ReadString();
    rules[static_cast<size_t>(i)].Read(r);
  }
}

void RuleSet::Write(BinaryWriter& w, RuleFormOptions options) const {
  w.WriteInt32(cursorPos);
  for (int32_t i = 0; i < SET_MAX; ++i) {
    w.WriteString(setNames[static_cast<size_t>(i)]);
    rules[static_cast<size_t>(i)].Write(w, options);
  }
}

void RuleSet::Save() {
  if (!storage_.save) return;
  BinaryWriter w;
  Write(w, storage_.formOptions ? storage_.formOptions() : RuleFormOptions{});
  storage_.save(w.bytes());
}

void RuleSet::Clear() {
  if (storage_.remove) storage_.remove();
}

void RuleSet::ResetRule(int32_t position) {
  if (position < 0 || position >= SET_MAX) {
    throw std::out_of_range("RuleSet::ResetRule position=" + std::to_string(position));
  }
  rules[static_cast<size_t>(position)] = DfRule();
  Save();
}

void RuleSet::Move(int32_t delta) {
  cursorPos = GetCursorPos(delta);
  Save();
}

// With the cursor at 1 and a delta of -7, -7 % 5 is -2 and (-2 + 1 + 5) % 5 gives 4. The added
// SET_MAX keeps the sum from going negative.
int32_t RuleSet::GetCursorPos(int32_t delta) const {
  // Wraps for any delta, not only -1 and +1.
  const int32_t moved = (delta % SET_MAX + cursorPos + SET_MAX) % SET_MAX;
  return moved;
}

}  // namespace daifugo
