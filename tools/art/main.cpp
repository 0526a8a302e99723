// daifugo-art: draws the game's sprites, banner animations, icons, effect sounds and music
// from the lists in assets/art into a build's asset folder, and checks such a folder.
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "ArtBuilder.h"
#include "AssetCheck.h"
#include "ContactSheet.h"
#include "IconArt.h"
#include "SoundBuilder.h"
#include "TablePreview.h"
#include "cli/CommandLine.h"
#include "cli/NumberIn.h"

namespace {

using namespace daifugo::art;

// Holds one field for each command-line option, with the value that stands when the option is not
// given. An empty string means not asked for, and the later steps test for that before they check,
// write a sheet or write a preview.
struct Options {
  std::string data = "assets/art";
  std::string fonts = "/usr/share/fonts/opentype/noto";
  std::string out;
  std::string check;
  std::string sheet;
  std::string sheetAtlases;  // comma-separated names; empty = all
  std::string preview;
  int zoom = 1;  // contact sheet magnification, to look at details
  bool noSound = false;
};

constexpr const char* kDescription =
    "Draws every atlas, icon, sound and music track listed in DIR/sprites.txt and\n"
    "DIR/sounds.txt into the output folder (atlas/, icon/, sound/, music/), or checks such a\n"
    "folder (--check).";

// The options into o; the exit code when the program ends here.
std::optional<int> ParseArgs(int argc, char** argv, Options& o) {
  CLI::App app(kDescription, "daifugo-art");
  cli::CommandLine::Prepare(app);
  app.add_option("--data", o.data, "folder of the lists (default assets/art)");
  app.add_option("--fonts", o.fonts, "folder of the Noto CJK fonts");
  app.add_option("--out", o.out, "output folder");
  app.add_option("--sheet", o.sheet, "also write a contact sheet of the atlases as PNG FILE");
  app.add_option("--only", o.sheetAtlases, "the atlases of the contact sheet, by commas");
  app.add_option("--preview", o.preview, "also write a mock of the game table made of the sprites");
  // The range keeps zoom at 1 or more, which BuildWithFonts relies on when it divides 1400 by it.
  app.add_option("--zoom", o.zoom, "magnify the contact sheet N times")
      ->transform(cli::NumberIn<int>(1, 8));
  app.add_flag("--no-sound", o.noSound, "skip the sounds and music");
  app.add_option("--check", o.check, "verify that DIR holds every listed sprite, atlas and sound");
  if (const std::optional<int> exit = cli::CommandLine::Parse(app, argc, argv)) return exit;
  // Either folder is enough. If both are given, main runs the check and builds nothing, since it
  // looks at check first.
  if (o.out.empty() && o.check.empty()) {
    return cli::CommandLine::Refuse(app, "--out DIR or --check DIR is needed");
  }
  return std::nullopt;
}

// Wrapping both the list and the name in commas makes only whole names match: "card" is not found
// in "cards,marks", because ",card," does not occur in ",cards,marks,". Spaces count, so "a, b"
// does not select "b".
bool Wanted(const std::string& list, const std::string& name) {
  if (list.empty()) return true;
  return ("," + list + ",").find("," + name + ",") != std::string::npos;
}

// Runs the steps in order and returns 1 at the first failure; what earlier steps have written is
// not removed here. The sheet and the preview reuse the atlases in built, so they have to come
// after BuildAll.
int BuildWithFonts(const Options& o, const ArtList& list) {
  const auto t0 = std::chrono::steady_clock::now();
  Text text;
  if (!text.Open(o.fonts)) {
    std::cerr << "daifugo-art: Noto CJK fonts not found in " << o.fonts << "\n";
    return 1;
  }
  const ArtContext ctx{text};
  std::vector<BuiltAtlas> built;
  std::string error;
  if (!ArtBuilder(ctx).BuildAll(list, o.out, built, error)) {
    std::cerr << "daifugo-art: " << error << "\n";
    return 1;
  }
  if (!o.noSound && !BuildSounds(list, o.out, error)) {
    std::cerr << "daifugo-art: " << error << "\n";
    return 1;
  }
  if (!o.sheet.empty()) {
    // These are pointers into built and to iconSheet below, so built must not be resized before
    // ContactSheet has used them.
    std::vector<const PackedAtlas*> chosen;
    for (const BuiltAtlas& b : built) {
      if (Wanted(o.sheetAtlases, b.name)) chosen.push_back(&b.packed);
    }
    std::vector<Sprite> icons;
    for (const ArtEntry& icon : list.icons)
      icons.push_back({icon.name, DrawIcon(ctx, icon), std::nullopt});
    // The icons are not part of built, so they are drawn again and packed here just for the sheet,
    // where they answer to the name "icons" in --only.
    const PackedAtlas iconSheet = Pack(icons);
    if (Wanted(o.sheetAtlases, "icons")) chosen.push_back(&iconSheet);
    // Dividing first makes up for the magnification that follows: with a zoom of 3, 1400 / 3 gives
    // 466, which becomes 1398 when multiplied back.
    Image sheet = ContactSheet(chosen, 1400 / o.zoom);
    if (o.zoom > 1) {
      Image big(sheet.width() * o.zoom, sheet.height() * o.zoom);
      big.DrawScaled(sheet, big.width() / 2.0, big.height() / 2.0, o.zoom, o.zoom);
      sheet = std::move(big);
    }
    if (!SavePng(o.sheet, sheet)) {
      std::cerr << "daifugo-art: cannot write " << o.sheet << "\n";
      return 1;
    }
  }
  if (!o.preview.empty() && !SavePng(o.preview, TablePreview(ctx, built, list))) {
    std::cerr << "daifugo-art: cannot write " << o.preview << "\n";
    return 1;
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::cout << "daifugo-art: " << built.size() << " atlases, " << list.icons.size() << " icons, "
            << (o.noSound ? 0 : list.sounds.size()) << " sounds in " << secs << " s\n";
  return 0;
}

// Keeps the libraries open around the whole build. The work sits in its own function so that its
// local Text is destroyed on return, before TTF_Quit runs.
int Build(const Options& o, const ArtList& list) {
  if (TTF_Init() != 0) {
    std::cerr << "daifugo-art: " << TTF_GetError() << "\n";
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  const int rc = BuildWithFonts(o, list);  // closes its fonts before the libraries quit
  IMG_Quit();
  TTF_Quit();
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (const std::optional<int> exit = ParseArgs(argc, argv, o)) return *exit;
  std::string error;
  const std::optional<ArtList> list = ReadArtList(o.data, error);
  if (!list) {
    std::cerr << "daifugo-art: " << error << "\n";
    return 1;
  }
  // The list is needed for both jobs, so an unreadable one ends the program before this choice.
  // Problems go to the error stream, one a line, and a single one makes the exit status 1.
  if (!o.check.empty()) {
    const std::vector<std::string> problems = CheckAssets(*list, o.check);
    for (const std::string& p : problems) std::cerr << "daifugo-art: " << p << "\n";
    if (problems.empty()) std::cout << "daifugo-art: " << o.check << " is complete\n";
    return problems.empty() ? 0 : 1;
  }
  return Build(o, *list);
}
