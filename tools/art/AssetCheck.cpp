/*
 * Checks the built art folder against the art list and gathers problems as readable strings,
 * carrying on after a failure so that one run reports as much as possible. CheckAssets drives the
 * work: it sends atlases to CheckAtlas and sounds to CheckSound, then tests the fixed names that
 * must exist and the icon pictures. CheckAtlas parses the description with ParseAtlasText, loads
 * the picture for its size, and compares the sprites by position with ExpectedNames. The SDL
 * surfaces and sound buffers are opened just to be inspected and are freed here.
 */
#include "AssetCheck.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace daifugo::art {
namespace {

// Names the game's code asks for by name, whatever the list says: the card faces and back,
// and every downloadable bundle (banner atlases and music tracks).
std::vector<std::string> RequiredCardSprites() {
  // Numbers below ten get a leading zero, so the names run from S01 to S13, then H01 to H13, and
  // so on. With the two names added after the loop the result holds 4 * 13 + 2 = 54 entries.
  std::vector<std::string> names;
  for (char s : std::string("SCHD")) {
    for (int f = 1; f <= 13; ++f)
      names.push_back(std::string(1, s) + (f < 10 ? "0" : "") + std::to_string(f));
  }
  names.push_back("JK");
  names.push_back("card_reverse");
  return names;
}

const std::vector<std::string>& RequiredBundles() {
  // The static list is built on the first call and then returned by reference, so callers must not
  // expect a copy. CheckAssets accepts a name from it when either an atlas or a music track
  // carries it.
  static const std::vector<std::string> names = {"bgm_daihugou_play_macth5",
                                                 "bgm_game_normal",
                                                 "bgm_game02",
                                                 "bgm_title_menu",
                                                 "cataclysm",
                                                 "daifugo_cpu",
                                                 "daifugo_player",
                                                 "daihinmin",
                                                 "downNo",
                                                 "emperor",
                                                 "gekishiba",
                                                 "gekokujyou",
                                                 "hankakumei",
                                                 "heart",
                                                 "heart_add",
                                                 "heimin",
                                                 "hinmin",
                                                 "hugou",
                                                 "kakumei",
                                                 "kakumeigaeshi",
                                                 "kazusiba",
                                                 "kinshi",
                                                 "miyako",
                                                 "round",
                                                 "round_add",
                                                 "s11back",
                                                 "s3",
                                                 "sekigae",
                                                 "shibari",
                                                 "taisen_kaishi",
                                                 "taisen_syuuryou",
                                                 "_10",
                                                 "_11",
                                                 "_12",
                                                 "_13",
                                                 "_333",
                                                 "_4",
                                                 "_5",
                                                 "_66",
                                                 "_666",
                                                 "_7",
                                                 "_777",
                                                 "_8",
                                                 "_9",
                                                 "_99",
                                                 "_999",
                                                 "blind",
                                                 "_12bomber"};
  return names;
}

// The order of the result matters as much as its content, because CheckAtlas compares entry i with
// line i of the .atlas file. A font yields one sprite per byte of `chars`, named by that single
// character, so without a setting the names are "0" to "9".
std::vector<std::string> ExpectedNames(const AtlasEntry& a) {
  std::vector<std::string> names;
  switch (a.type) {
    case AtlasEntry::Type::kSheet:
      for (const ArtEntry& e : a.sprites) names.push_back(e.name);
      break;
    case AtlasEntry::Type::kBanner:
      names = BannerSpriteNames(a.head);
      break;
    case AtlasEntry::Type::kFont:
      for (char c : a.head.Get("chars", "0123456789")) names.emplace_back(1, c);
      break;
  }
  return names;
}

// Returns false only when the file cannot be opened. An empty file gives an empty `out` and true;
// for an atlas that parses to zero lines, which CheckAtlas then reports as a wrong sprite count.
bool ReadFile(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// A missing description, a parse error or an unreadable picture ends the check of this atlas,
// since later tests need all three results. From there on problems add up and none of them stops
// the others.
void CheckAtlas(const AtlasEntry& a, const std::string& dir, std::vector<std::string>& problems) {
  const std::string base = dir + "/atlas/" + a.name;
  std::string text, error;
  std::vector<AtlasLine> lines;
  if (!ReadFile(base + ".atlas", text)) {
    problems.push_back("missing " + base + ".atlas");
    return;
  }
  if (!ParseAtlasText(text, lines, error)) {
    problems.push_back(base + ".atlas: " + error);
    return;
  }
  SDL_Surface* png = IMG_Load((base + ".png").c_str());
  if (png == nullptr) {
    problems.push_back("cannot load " + base + ".png");
    return;
  }
  // The size is copied out before the surface is freed; the pixels themselves are not examined.
  const int pw = png->w, ph = png->h;
  SDL_FreeSurface(png);
  const std::vector<std::string> expected = ExpectedNames(a);
  // A wrong count does not end the check. The loop below still compares the part both lists have,
  // so one sprite missing in the middle gives this message and then a name mismatch for the
  // sprites that moved up.
  if (lines.size() != expected.size()) {
    problems.push_back(a.name + ": " + std::to_string(lines.size()) + " sprites, expected " +
                       std::to_string(expected.size()));
  }
  for (size_t i = 0; i < lines.size() && i < expected.size(); ++i) {
    const AtlasLine& l = lines[i];
    if (l.name != expected[i])
      problems.push_back(a.name + ": sprite " + std::to_string(i) + " is '" + l.name +
                         "', expected '" + expected[i] + "'");
    if (l.w <= 0 || l.h <= 0) problems.push_back(a.name + ": '" + l.name + "' is empty");
    // Touching the edge is allowed: in a picture 64 wide, x 40 with w 24 ends at exactly 64 and
    // passes, while w 25 is reported.
    if (l.x < 0 || l.y < 0 || l.x + l.w > pw || l.y + l.h > ph)
      problems.push_back(a.name + ": '" + l.name + "' lies outside the picture");
    // Borders are stored as left, top, right, bottom, so 0 and 2 share the width and 1 and 3 the
    // height. With w 20, borders of 12 and 9 add up to 21 and are reported; a sum of exactly 20 is
    // accepted.
    if (l.hasBorder && (l.border[0] + l.border[2] > l.w || l.border[1] + l.border[3] > l.h)) {
      problems.push_back(a.name + ": '" + l.name + "' has borders wider than itself");
    }
  }
}

// The kind picks the folder: "music" is looked up in music, anything else in sound.
void CheckSound(const ArtEntry& e, const std::string& dir, std::vector<std::string>& problems) {
  const std::string file = dir + (e.kind == "music" ? "/music/" : "/sound/") + e.name + ".wav";
  SDL_AudioSpec format;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (SDL_LoadWAV(file.c_str(), &format, &buf, &len) == nullptr) {
    problems.push_back("cannot load " + file);
    return;
  }
  // The samples can go at once, because the test below needs just the format and the byte count,
  // both held in local variables.
  SDL_FreeWAV(buf);
  if (format.format != AUDIO_S16LSB || len == 0)
    problems.push_back(file + " is not 16-bit PCM with samples");
}

}  // namespace

// Parsed lines are appended to `out`, which is not cleared first, and those read before a bad line
// stay in it. Callers should pass an empty vector and ignore it when the result is false.
bool ParseAtlasText(const std::string& text, std::vector<AtlasLine>& out, std::string& error) {
  std::istringstream in(text);
  std::set<std::string> seen;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    std::istringstream words(line);
    AtlasLine l;
    std::string word;
    // A blank line fails here too, as it has no name to read. The newline that ends the last line
    // is harmless, because getline does not produce another line after it.
    if (!(words >> l.name >> l.x >> l.y >> l.w >> l.h)) {
      error = "line " + std::to_string(n) + ": expected 'name x y w h'";
      return false;
    }
    // The border part is optional, but once a fifth value follows the name it must be the word
    // "border" with four numbers after it.
    if (words >> word) {
      if (word != "border" ||
          !(words >> l.border[0] >> l.border[1] >> l.border[2] >> l.border[3])) {
        error = "line " + std::to_string(n) + ": expected 'border l t r b'";
        return false;
      }
      l.hasBorder = true;
    }
    // Catches leftovers both with and without a border. If the read above found no word, the
    // stream is already in its failed state and this read fails as well, so a plain five-word line
    // passes.
    if (words >> word) {
      error = "line " + std::to_string(n) + ": unexpected '" + word + "'";
      return false;
    }
    // Set insertion reports false in `second` when the name was already there, which makes sprite
    // names unique within one atlas.
    if (!seen.insert(l.name).second) {
      error = "line " + std::to_string(n) + ": '" + l.name + "' appears twice";
      return false;
    }
    out.push_back(l);
  }
  return true;
}

// Atlas and music names are collected during the loops, so the bundle test has to come after both
// of them.
std::vector<std::string> CheckAssets(const ArtList& list, const std::string& dir) {
  std::vector<std::string> problems;
  std::set<std::string> atlases, tracks;
  for (const AtlasEntry& a : list.atlases) {
    atlases.insert(a.name);
    CheckAtlas(a, dir, problems);
    if (a.type == AtlasEntry::Type::kBanner) {
      // The banner player takes the frame prefix from the first sprite minus three digits.
      const std::vector<std::string> names = ExpectedNames(a);
      // The prefix falls back to the atlas name. For the prefix "heart" a first sprite called
      // "heart000" passes, since dropping three characters leaves "heart".
      const std::string prefix = a.head.Get("prefix", a.name);
      if (names.empty() || names.front().substr(0, names.front().size() - 3) != prefix) {
        problems.push_back(a.name + ": first frame does not give the prefix '" + prefix + "'");
      }
    }
    if (a.name == "cards") {
      const std::vector<std::string> have = ExpectedNames(a);
      // The card names are looked up in what the list declares; whether the built atlas agrees
      // with the list is CheckAtlas's job. Extra sprites in the atlas are no problem.
      const std::set<std::string> haveSet(have.begin(), have.end());
      for (const std::string& n : RequiredCardSprites()) {
        if (haveSet.count(n) == 0) problems.push_back("cards: no sprite '" + n + "'");
      }
    }
  }
  // Needed on its own, because the card test above runs just when an atlas of that name is met.
  if (atlases.count("cards") == 0) problems.push_back("no atlas 'cards'");
  for (const ArtEntry& e : list.sounds) {
    // Sound effects are left out of `tracks`, so an effect that shares a bundle's name does not
    // satisfy the bundle test.
    if (e.kind == "music") tracks.insert(e.name);
    CheckSound(e, dir, problems);
  }
  for (const std::string& b : RequiredBundles()) {
    if (atlases.count(b) == 0 && tracks.count(b) == 0)
      problems.push_back("no atlas or music track for bundle '" + b + "'");
  }
  for (const ArtEntry& icon : list.icons) {
    const std::string file = dir + "/icon/" + icon.name + ".png";
    SDL_Surface* s = IMG_Load(file.c_str());
    if (s == nullptr) {
      problems.push_back("cannot load " + file);
      continue;
    }
    if (s->w != 128 || s->h != 128) problems.push_back(file + " is not 128 x 128");
    SDL_FreeSurface(s);
  }
  return problems;
}

}  // namespace daifugo::art
