/*
 * Reads sprites.txt and sounds.txt of a folder into an ArtList. ReadLines splits the lines into
 * words, ParseEntry turns them into a kind, a name and key=value parameters, and ReadArtList sorts
 * the entries by kind. The order of lines matters, because a sprite belongs to the sheet opened
 * above it. Parameters stay text until a getter converts them, so a malformed number passes the
 * reading and throws from the getter.
 */
#include "ArtList.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace daifugo::art {

std::string ArtEntry::Get(const std::string& key, const std::string& fallback) const {
  auto it = params.find(key);
  return it == params.end() ? fallback : it->second;
}

// A missing key and an empty value both give the fallback. Text that does not begin with a number
// makes std::stoi throw.
int ArtEntry::GetInt(const std::string& key, int fallback) const {
  const std::string v = Get(key);
  return v.empty() ? fallback : std::stoi(v);
}

double ArtEntry::GetDouble(const std::string& key, double fallback) const {
  const std::string v = Get(key);
  return v.empty() ? fallback : std::stod(v);
}

// Takes six hex digits with or without a leading '#': "#ff8000" becomes 0xff8000. Any other
// length, such as "#fff", gives the fallback.
Colour ArtEntry::GetColour(const std::string& key, Colour fallback) const {
  std::string v = Get(key);
  if (!v.empty() && v[0] == '#') v.erase(0, 1);
  if (v.size() != 6) return fallback;
  return Colour::Hex(static_cast<uint32_t>(std::stoul(v, nullptr, 16)));
}

// Splits at spaces, tabs and carriage returns, the last so that files with Windows line ends read
// the same. Quotes are removed and may open in the middle of a word: text="Big Win" is the single
// word text=Big Win. A quote left open runs to the end of the line.
std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::string cur;
  bool quoted = false, inWord = false;
  for (char c : line) {
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else {
        cur += c;
      }
    } else if (c == '"') {
      quoted = true;
      // Set at the quote itself, so that "" counts as an empty word.
      inWord = true;
    } else if (c == '#' && !inWord) {
      // A '#' begins a comment only between words, which lets colour=#ff8000 through.
      break;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) words.push_back(cur);
      cur.clear();
      inWord = false;
    } else {
      cur += c;
      inWord = true;
    }
  }
  // The last word has no separator behind it to push it.
  if (inWord) words.push_back(cur);
  return words;
}

namespace {

bool ParseEntry(const std::vector<std::string>& words, int line, ArtEntry& out,
                std::string& error) {
  if (words.size() < 2) {
    error = "line " + std::to_string(line) + ": expected KIND NAME [key=value...]";
    return false;
  }
  out.kind = words[0];
  out.name = words[1];
  out.line = line;
  for (size_t i = 2; i < words.size(); ++i) {
    const size_t eq = words[i].find('=');
    // Position 0 means an empty key, as in "=5". The first '=' divides, so "a=b=c" gives the key a
    // and the value b=c.
    if (eq == std::string::npos || eq == 0) {
      error = "line " + std::to_string(line) + ": '" + words[i] + "' is not key=value";
      return false;
    }
    // A key given twice keeps its later value.
    out.params[words[i].substr(0, eq)] = words[i].substr(eq + 1);
  }
  return true;
}

// Appends to `out` without clearing it. Blank and comment lines are dropped but still counted, so
// the numbers in error messages match the file.
bool ReadLines(const std::string& file, std::vector<std::pair<int, std::vector<std::string>>>& out,
               std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read " + file;
    return false;
  }
  std::string text;
  int n = 0;
  while (std::getline(in, text)) {
    ++n;
    auto words = SplitWords(text);
    if (!words.empty()) out.emplace_back(n, std::move(words));
  }
  return true;
}

}  // namespace

std::optional<ArtList> ReadArtList(const std::string& folder, std::string& error) {
  ArtList list;
  std::vector<std::pair<int, std::vector<std::string>>> lines;
  if (!ReadLines(folder + "/sprites.txt", lines, error)) return std::nullopt;
  // An index stays valid when the vector of atlases grows and moves its elements; -1 means no
  // sheet is open.
  int sheet = -1;  // index of the sheet atlas that sprite lines go into
  for (const auto& [n, words] : lines) {
    ArtEntry e;
    if (!ParseEntry(words, n, e, error)) return std::nullopt;
    if (e.kind == "atlas" || e.kind == "banner" || e.kind == "font") {
      AtlasEntry a;
      a.name = e.name;
      a.type = e.kind == "atlas"    ? AtlasEntry::Type::kSheet
               : e.kind == "banner" ? AtlasEntry::Type::kBanner
                                    : AtlasEntry::Type::kFont;
      // Keeps the whole line, since banners and fonts are drawn from its parameters.
      a.head = e;
      list.atlases.push_back(std::move(a));
      // A banner or font line closes the open sheet, so a sprite after it is an error, while icon
      // and promo lines leave the sheet open.
      sheet = e.kind == "atlas" ? static_cast<int>(list.atlases.size()) - 1 : -1;
    } else if (e.kind == "icon") {
      list.icons.push_back(std::move(e));
    } else if (e.kind == "promo") {
      list.promos.push_back(std::move(e));
    } else if (sheet >= 0) {
      list.atlases[sheet].sprites.push_back(std::move(e));
    } else {
      error = "line " + std::to_string(n) + ": sprite '" + e.name + "' outside an atlas";
      return std::nullopt;
    }
  }
  // ReadLines appends, so without this the sprite lines would be parsed again as sounds.
  lines.clear();
  if (!ReadLines(folder + "/sounds.txt", lines, error)) return std::nullopt;
  for (const auto& [n, words] : lines) {
    ArtEntry e;
    if (!ParseEntry(words, n, e, error)) return std::nullopt;
    if (e.kind != "se" && e.kind != "music") {
      error = "sounds.txt line " + std::to_string(n) + ": kind must be se or music";
      return std::nullopt;
    }
    list.sounds.push_back(std::move(e));
  }
  return list;
}

// A banner named "win" without parameters gives win000 to win029. The names in `extra` follow,
// split at commas with empty pieces skipped, so "a,,b" adds a and b.
std::vector<std::string> BannerSpriteNames(const ArtEntry& banner) {
  std::vector<std::string> names;
  const std::string prefix = banner.Get("prefix", banner.name);
  const int frames = banner.GetInt("frames", 30);
  for (int i = 0; i < frames; ++i) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", i);
    names.push_back(prefix + digits);
  }
  std::istringstream extra(banner.Get("extra"));
  for (std::string word; std::getline(extra, word, ',');) {
    if (!word.empty()) names.push_back(word);
  }
  return names;
}

}  // namespace daifugo::art
