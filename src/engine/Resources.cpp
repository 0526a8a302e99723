/*
 * Serves assets from two separate places: a map of values registered in code, and files read
 * afresh from the assets folder on each load.
 */
#include "engine/Resources.h"

#include <fstream>
#include <iterator>

#include "engine/SafePath.h"

namespace engine {
namespace {

std::filesystem::path& Folder() {
  static std::filesystem::path folder = "assets";
  return folder;
}

}  // namespace

// The map is built on the first call, so Add also works while other static objects are being
// initialised.
std::map<std::string, std::any, std::less<>>& Resources::Assets() {
  static std::map<std::string, std::any, std::less<>> assets;
  return assets;
}

bool Resources::Exists(std::string_view path) {
  // Looks at registered assets only; a file on disk does not count.
  return Assets().contains(path);
}

void Resources::Remove(std::string_view path) {
  auto it = Assets().find(path);
  if (it != Assets().end()) Assets().erase(it);
}

void Resources::SetAssetsFolder(std::filesystem::path folder) {
  Folder() = std::move(folder);
}

const std::filesystem::path& Resources::assetsFolder() {
  return Folder();
}

std::optional<std::vector<std::byte>> Resources::LoadBytes(std::string_view path) {
  // Must come before the join below, because appending an absolute path with "/" would replace the
  // folder altogether.
  if (!IsSafeRelativePath(path)) return std::nullopt;
  std::ifstream in(Folder() / std::filesystem::path(std::string(path)), std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  std::vector<std::byte> out(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) out[i] = static_cast<std::byte>(raw[i]);
  return out;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto bytes = LoadBytes(path);
  if (!bytes) return std::nullopt;
  // Passing the size keeps zero bytes inside the text.
  return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

}  // namespace engine
