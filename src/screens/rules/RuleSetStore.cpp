#include "screens/rules/RuleSetStore.h"

#include <memory>

#include "engine/Log.h"
#include "foundation/storage/BackwardSwitches.h"
#include "foundation/storage/RecordLabels.h"
#include "foundation/storage/SaveManager.h"

namespace daifugo {
namespace {

std::unique_ptr<RuleSet>& Instance() {
  static std::unique_ptr<RuleSet> instance;
  return instance;
}

RuleSet::Storage FileStorage() {
  RuleSet::Storage s;
  s.load = []() -> std::optional<std::vector<uint8_t>> {
    if (!SaveManager::Exists(RecordLabels::kRuleSets)) return std::nullopt;
    return SaveManager::Load(RecordLabels::kRuleSets);
  };
  s.save = [](std::span<const uint8_t> bytes) {
    SaveManager::Save(RecordLabels::kRuleSets, bytes);
  };
  s.remove = [] { SaveManager::Delete(RecordLabels::kRuleSets); };
  s.formOptions = [] { return BackwardSwitches::RuleForm(); };
  s.onLoadError = [](const std::string& why) { engine::Log("RuleSet: " + why); };
  return s;
}

}  // namespace

RuleSet& RuleSetStore::Shared() {
  if (!Instance()) Instance() = std::make_unique<RuleSet>(FileStorage());
  return *Instance();
}

void RuleSetStore::Reset() {
  Instance().reset();
}

}  // namespace daifugo
