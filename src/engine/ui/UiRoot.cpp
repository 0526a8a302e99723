/*
 * Climbs from the object itself through its parents and stops at the nearest root.
 */
#include "engine/ui/UiRoot.h"

#include "engine/Object.h"
#include "engine/ui/UiHost.h"

namespace engine::ui {

UiRoot* UiRoot::Find(Object& object) {
  for (Object* o = &object; o; o = host::ParentOf(*o)) {
    if (UiRoot* r = host::Get<UiRoot>(*o)) return r;
  }
  return nullptr;
}

}  // namespace engine::ui
