// The scene's one instance of each dialog and window template, made on first request under
// the scene's UI root and handed back on every later one. Entries are weak: an instance that
// something destroyed is made again on the next Get, and Exists is true only for a live one.
// Keys: a template's own name, or the class name of the requested component; both share one
// map, so Get("Dialog") and Get<Dialog>() are the same entry.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "foundation/storage/TypeName.h"
#include "foundation/ui/CreateTemplate.h"

namespace daifugo {

class TemplateCache : public engine::Component {
 public:
  // The cache of the scene's controller (the object tagged "GameController"), added to it
  // when it has none; none without a controller.
  static TemplateCache* OfScene();

  engine::Object* Get(std::string_view templateName);
  template <class T>
  T* Get(std::string_view templateName) {
    return Get(templateName)->GetComponent<T>();
  }
  template <class T>
  T* Get() {
    const std::string& key = TypeNameOf<T>();
    if (engine::Object* live = Live(key)) return live->GetComponent<T>();
    T* made = CreateTemplate::CreateFromResources<T>();
    if (made) cache[key] = &made->object();
    return made;
  }
  bool Exists(std::string_view templateName) const { return Live(templateName) != nullptr; }
  template <class T>
  bool Exists() const {
    return Exists(TypeNameOf<T>());
  }

  std::map<std::string, engine::Ref<engine::Object>, std::less<>> cache;

 protected:
  void OnDestroy() override { cache.clear(); }

 private:
  engine::Object* Live(std::string_view key) const;
};

}  // namespace daifugo
