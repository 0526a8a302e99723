/*
 * Funnels the creation helpers into AddChild, which registers the foundation templates before it
 * asks the engine to instantiate one, so callers need no setup step of their own.
 */
#include "foundation/ui/CreateTemplate.h"

#include "engine/Templates.h"
#include "foundation/ui/FoundationTemplates.h"

namespace daifugo {

engine::Object* CreateTemplate::UiRoot() {
  return engine::Object::FindWithTag(kUiRootTag);
}

engine::Object* CreateTemplate::AddChild(engine::Object* parent, std::string_view templateName,
                                         bool resetTransform) {
  FoundationTemplates::EnsureRegistered();
  return engine::Templates::Instantiate(templateName, parent, resetTransform);
}

engine::Object* CreateTemplate::Create(std::string_view templateName) {
  return AddChild(UiRoot(), templateName, true);
}

engine::Object* CreateTemplate::CreateFromResources(engine::Object* parent, std::string_view name) {
  return AddChild(parent, name, true);
}

void CreateTemplate::Awake() {
  if (template_.empty()) return;
  // Without a reset the copy keeps the template's own scale; its position and rotation are then
  // replaced by the placeholder's. template_ must be set before Awake, since an empty name spawns
  // nothing.
  engine::Object* made = AddChild(nullptr, template_, false);
  made->SetPosition(object().position());
  made->SetRotation(object().rotation());
}

}  // namespace daifugo
