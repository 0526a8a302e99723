/*
 * Builds an atlas from a text list and an image. Load parses the list first and reads the texture
 * only once every line is accepted. Sprites sit in a vector in list order, and a map gives each
 * name's position in it; AddSprite changes both together, and Find relies on their agreement.
 */
#include "engine/render/Atlas.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

constexpr int kMaxCoordinate = 1 << 16;

std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool ParseCoordinate(std::string_view word, int& out) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  // The whole word must be the number: "12px" stops at 'p' and fails, "-1" fails the range, 65536
  // still passes.
  return ec == std::errc() && end == word.data() + word.size() && out >= 0 && out <= kMaxCoordinate;
}

bool ParseLine(std::string_view line, AtlasSprite& sprite, std::string& reason) {
  auto words = SplitWords(line);
  // Name and rectangle make five words; the keyword and four widths make ten. A sprite name
  // therefore cannot contain spaces.
  if (words.size() != 5 && words.size() != 10) {
    reason = "expected 'name x y w h [border l t r b]'";
    return false;
  }
  // Without a border, v[4] to v[7] stay zero and so does the sprite's border.
  int v[8] = {};
  for (int i = 0; i < 4; ++i) {
    if (!ParseCoordinate(words[1 + i], v[i])) {
      reason = "bad coordinate";
      return false;
    }
  }
  if (words.size() == 10) {
    if (words[5] != "border") {
      reason = "expected 'border'";
      return false;
    }
    for (int i = 0; i < 4; ++i) {
      if (!ParseCoordinate(words[6 + i], v[4 + i])) {
        reason = "bad border";
        return false;
      }
    }
  }
  sprite.name = std::string(words[0]);
  sprite.rect = {v[0], v[1], v[2], v[3]};
  sprite.border = {v[4], v[5], v[6], v[7]};
  return true;
}

// A sprite list is a few kilobytes; a bigger file is not an atlas description.
constexpr std::streamoff kMaxListBytes = 4 << 20;

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // The file was opened at its end, so tellg gives its size; exactly 4 MiB is still accepted.
  if (!in || in.tellg() > kMaxListBytes) return false;
  in.seekg(0);
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace

// Sprites from lines before a bad one stay in the atlas; Load drops the whole atlas in that case.
bool Atlas::ParseSpriteList(std::string_view text, std::string* error) {
  int lineNo = 0;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // A last line without a newline takes all the remaining text, and the empty view then ends the
    // loop.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    // Counted before blank lines are skipped, so the reported number matches the file.
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (SplitWords(line).empty()) continue;
    AtlasSprite sprite;
    std::string reason;
    if (!ParseLine(line, sprite, reason)) {
      if (error) *error = "atlas " + name_ + " line " + std::to_string(lineNo) + ": " + reason;
      return false;
    }
    AddSprite(std::move(sprite));
  }
  return true;
}

std::shared_ptr<Atlas> Atlas::Load(const std::string& folder, const std::string& name,
                                   std::string* error) {
  std::string text;
  const std::string base = folder + "/" + name;
  if (!ReadWholeFile(base + ".atlas", text)) {
    if (error) *error = "cannot read " + base + ".atlas";
    return nullptr;
  }
  auto atlas = std::make_shared<Atlas>(name);
  if (!atlas->ParseSpriteList(text, error)) return nullptr;
  auto texture = Texture::FromFile(base + ".png", error);
  if (!texture) return nullptr;
  atlas->SetTexture(std::move(texture));
  return atlas;
}

void Atlas::AddSprite(AtlasSprite sprite) {
  auto it = index_.find(sprite.name);
  if (it != index_.end()) {
    sprites_[it->second] = std::move(sprite);  // a repeated name replaces, keeping its place
    return;
  }
  // The current size is the position push_back is about to fill; the name must be copied before
  // the sprite is moved.
  index_.emplace(sprite.name, sprites_.size());
  sprites_.push_back(std::move(sprite));
}

// The pointer goes into the vector, so a later AddSprite may invalidate it.
const AtlasSprite* Atlas::Find(std::string_view spriteName) const {
  auto it = index_.find(std::string(spriteName));
  return it == index_.end() ? nullptr : &sprites_[it->second];
}

std::vector<std::string> Atlas::spriteNames() const {
  std::vector<std::string> names;
  names.reserve(sprites_.size());
  for (const auto& s : sprites_) names.push_back(s.name);
  return names;
}

}  // namespace engine
