// daifugo-bundle: packs the game's music and banner atlases into the asset bundles the game
// server serves, one file per bundle of the client's table, named as the client asks for it.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "engine/AssetBundle.h"
#include "server/AssetBundleManager.h"

namespace {

constexpr const char* kDescription =
    "Packs DIR/music/NAME.wav and DIR/atlas/NAME.atlas + NAME.png into one bundle per\n"
    "name of the client's bundle table, written to the out folder.";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives nullopt,
// while an empty one gives an empty string, so Pack can tell them apart.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Music comes first: a name that has a WAV file gets that alone, even if an atlas of the same name
// exists. An atlas needs both of its files, and both are read before either is added, so a false
// result leaves the bundle untouched.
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

// Takes what lies between the last slash and the first question mark after it: "dir/song?v=3"
// gives "song". Without a slash, rfind gives npos and adding 1 wraps to 0, so the text is kept
// from its start.
std::string FileName(const std::string& name) {
  const std::string url = daifugo::AssetBundleManager::GetAssetBundleUrl(name);
  const std::string file = url.substr(url.rfind('/') + 1);
  return file.substr(0, file.find('?'));
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app(kDescription, "daifugo-bundle");
  cli::CommandLine::Prepare(app);
  std::filesystem::path assets, out;
  app.add_option("--assets", assets, "the built asset folder (music/, atlas/)")->required();
  app.add_option("--out", out, "the folder the bundles are written to")->required();
  if (const std::optional<int> exit = cli::CommandLine::Parse(app, argc, argv)) return *exit;
  std::filesystem::create_directories(out);
  // The first failure ends the run, and bundles written before it stay in the folder.
  for (const auto& [name, version] : daifugo::AssetBundleManager::assetBundleInfos()) {
    engine::AssetBundle bundle;
    if (!Pack(assets, name, &bundle)) {
      std::cerr << "daifugo-bundle: no music or atlas named " << name << "\n";
      return 1;
    }
    const std::filesystem::path target = out / FileName(name);
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    file << bundle.Pack();
    // A failed open shows up here too, because the stream stays in its failed state.
    if (!file) {
      std::cerr << "daifugo-bundle: cannot write " << target << "\n";
      return 1;
    }
  }
  return 0;
}
