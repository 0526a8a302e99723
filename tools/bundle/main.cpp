// daifugo-bundle: packs the game's music and banner atlases into the asset bundles the game
// server serves, one file per bundle of the client's table, named as the client asks for it.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/AssetBundle.h"
#include "server/AssetBundleManager.h"

namespace {

constexpr const char* kUsage =
    "usage: daifugo-bundle --assets DIR --out DIR\n"
    "Packs DIR/music/NAME.wav and DIR/atlas/NAME.atlas + NAME.png into one bundle per\n"
    "name of the client's bundle table, written to the out folder.\n";

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool Pack(const std::filesystem::path& assets, const std::string& name,
          engine::AssetBundle* bundle) {
  if (auto wav = ReadFile(assets / "music" / (name + ".wav"))) {
    bundle->Add(name + ".wav", std::move(*wav));
    return true;
  }
  auto list = ReadFile(assets / "atlas" / (name + ".atlas"));
  auto png = ReadFile(assets / "atlas" / (name + ".png"));
  if (!list || !png) return false;
  bundle->Add(name + ".atlas", std::move(*list));
  bundle->Add(name + ".png", std::move(*png));
  return true;
}

std::string FileName(const std::string& name) {
  const std::string url = daifugo::AssetBundleManager::GetAssetBundleUrl(name);
  const std::string file = url.substr(url.rfind('/') + 1);
  return file.substr(0, file.find('?'));
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path assets, out;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::cerr << "daifugo-bundle: unknown argument " << arg << "\n" << kUsage;
      return 2;
    }
  }
  if (assets.empty() || out.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  std::filesystem::create_directories(out);
  for (const auto& [name, version] : daifugo::AssetBundleManager::assetBundleInfos()) {
    engine::AssetBundle bundle;
    if (!Pack(assets, name, &bundle)) {
      std::cerr << "daifugo-bundle: no music or atlas named " << name << "\n";
      return 1;
    }
    const std::filesystem::path target = out / FileName(name);
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    file << bundle.Pack();
    if (!file) {
      std::cerr << "daifugo-bundle: cannot write " << target << "\n";
      return 1;
    }
  }
  return 0;
}
