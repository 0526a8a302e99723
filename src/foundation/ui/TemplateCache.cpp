/*
 * Looks up live template instances by key and creates those that are absent, storing them on the
 * scene's controller object.
 */
#include "foundation/ui/TemplateCache.h"

#include "foundation/Utility.h"

namespace daifugo {

TemplateCache* TemplateCache::OfScene() {
  engine::Object* controller = Utility::FindWithTag();
  if (!controller) return nullptr;
  if (TemplateCache* cache = controller->GetComponent<TemplateCache>()) return cache;
  return controller->AddComponent<TemplateCache>();
}

engine::Object* TemplateCache::Live(std::string_view key) const {
  auto it = cache.find(key);
  return it == cache.end() ? nullptr : it->second.get();
}

engine::Object* TemplateCache::Get(std::string_view templateName) {
  if (engine::Object* live = Live(templateName)) return live;
  engine::Object* made = CreateTemplate::Create(templateName);
  // Assigning through the index also replaces an entry whose object has died, which Live reports
  // as null.
  cache[std::string(templateName)] = made;
  return made;
}

}  // namespace daifugo
