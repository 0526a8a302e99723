#include "screens/rules/RuleSetStore.h"

#include <memory>

#include "foundation/storage/BackwardSwitches.h"
#include "foundation/storage/RecordLabels.h"
#include "foundation/storage/SaveManager.h"

namespace daifugo {
namespace {

std::unique_ptr<RuleSet>& Instance() {
  static std::unique_ptr<RuleSet> instance;
  return instance;
}

// Saving and deleting only: the file is read by SaveManager as every binary record is, so a
// damaged file is logged and kept as "NAME.bad" before the defaults replace it.
RuleSet::Storage FileStorage() {
  RuleSet::Storage s;
  s.save = [](std::span<const uint8_t> bytes) {
    SaveManager::Save(RecordLabels::kRuleSets, bytes);
  };
  s.remove = [] { SaveManager::Delete(RecordLabels::kRuleSets); };
  s.formOptions = [] { return BackwardSwitches::RuleForm(); };
  return s;
}

std::unique_ptr<RuleSet> LoadRuleSet() {
  auto set = std::make_unique<RuleSet>(FileStorage());
  RuleSet* sets = set.get();
  SaveManager::Load(
      RecordLabels::kRuleSets, [sets](BinaryReader& r) { sets->Read(r); },
      [sets] { sets->Init(); });
  return set;
}

}  // namespace

RuleSet& RuleSetStore::Shared() {
  if (!Instance()) Instance() = LoadRuleSet();
  return *Instance();
}

void RuleSetStore::Reset() {
  Instance().reset();
}

}  // namespace daifugo
