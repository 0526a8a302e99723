/*
 * Loads atlases, fonts and icons by name and keeps them in one store of shared pointers for the
 * whole process. Each getter looks in its map first and reads the file only on a miss; a font is
 * built on the atlas of the same name. UnloadUnused finds idle art by its reference count, and the
 * two builders set up sprites and labels.
 */
#include "foundation/ui/UiArt.h"

#include <map>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace daifugo {
namespace {

struct Store {
  std::map<std::string, std::shared_ptr<engine::Atlas>> atlases;
  std::map<std::string, std::shared_ptr<engine::BitmapFont>> fonts;
  std::map<std::string, std::shared_ptr<engine::Texture>> icons;
};

Store& TheStore() {
  // Built at the first call, so no other static object can meet a store that is not constructed
  // yet.
  static Store store;
  return store;
}

std::string AtlasFolder() {
  return (engine::Resources::assetsFolder() / "atlas").string();
}

}  // namespace

std::shared_ptr<engine::Atlas> UiArt::Atlas(const std::string& name) {
  auto& atlases = TheStore().atlases;
  // A stored null counts as found too: after a failed load the file is not tried again until Clear
  // empties the store.
  if (auto it = atlases.find(name); it != atlases.end()) return it->second;
  std::string error;
  auto atlas = engine::Atlas::Load(AtlasFolder(), name, &error);
  if (!atlas) engine::LogError("atlas " + name + ": " + error);
  atlases[name] = atlas;
  return atlas;
}

std::shared_ptr<engine::BitmapFont> UiArt::Font(const std::string& name) {
  auto& fonts = TheStore().fonts;
  if (auto it = fonts.find(name); it != fonts.end()) return it->second;
  // Going through Atlas() shares the texture data with sprites of that atlas and leaves the
  // logging of a missing file to it; the null font is then stored as well.
  auto atlas = Atlas(name);
  auto font = atlas ? std::make_shared<engine::BitmapFont>(atlas, 1) : nullptr;
  fonts[name] = font;
  return font;
}

std::shared_ptr<engine::Texture> UiArt::Icon(const std::string& name) {
  auto& icons = TheStore().icons;
  if (auto it = icons.find(name); it != icons.end()) return it->second;
  const std::string path = (engine::Resources::assetsFolder() / "icon" / (name + ".png")).string();
  std::string error;
  std::shared_ptr<engine::Texture> texture = engine::Texture::FromFile(path, &error);
  if (!texture) engine::LogError("icon " + name + ": " + error);
  icons[name] = texture;
  return texture;
}

void UiArt::Clear() {
  // Only the store's own references go; art that a caller still holds lives on, and the next
  // request reads a second copy.
  TheStore() = Store{};
}

std::size_t UiArt::UnloadUnused() {
  // Fonts first: a font holds its atlas. A missing file's empty entry stays, so it is logged
  // once only.
  std::size_t released = 0;
  auto drop = [&released](auto& map) {
    // A count of 1 means that only the map holds the entry; a null pointer has count 0 and is
    // kept. A font used by nobody gives 1 and is dropped, which takes its atlas from 2 to 1, so
    // the same call releases both and returns 2.
    released += std::erase_if(map, [](const auto& entry) { return entry.second.use_count() == 1; });
  };
  Store& store = TheStore();
  drop(store.fonts);
  drop(store.atlases);
  drop(store.icons);
  return released;
}

engine::ui::Sprite* UiArt::AddSprite(engine::Object& object, const std::string& atlas,
                                     const std::string& sprite, int width, int height, int depth) {
  auto* s = object.AddComponent<engine::ui::Sprite>();
  s->SetAtlas(Atlas(atlas));
  s->SetSpriteName(sprite);
  s->SetSize(width, height);
  s->SetDepth(depth);
  return s;
}

engine::ui::Label* UiArt::AddLabel(engine::Object& object, const std::string& text, int fontSize,
                                   int width, int height, int depth) {
  auto* l = object.AddComponent<engine::ui::Label>();
  l->SetFontSize(fontSize);
  l->SetSize(width, height);
  l->SetDepth(depth);
  l->SetText(text);
  return l;
}

}  // namespace daifugo
