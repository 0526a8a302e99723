/*
 * Turns a bundle's bytes into named assets and back. Parse moves one bounds-checked cursor from
 * front to back, reading the fields in the order in which Pack appends them, and the first field
 * that does not fit ends it without a bundle. Pack checks no limits: it relies on a list within
 * them, as the count and each name length get only two bytes.
 */
#include "engine/AssetBundle.h"

namespace engine {
namespace {

constexpr std::string_view kMagic = "DFAB\x01";

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool Take(std::size_t n, std::string_view* out) {
    // Compared by subtraction, because at_ never exceeds the size and the difference cannot wrap,
    // whereas at_ + n could for a huge n.
    if (bytes_.size() - at_ < n) return false;
    *out = bytes_.substr(at_, n);
    at_ += n;
    return true;
  }
  bool Number(std::size_t width, std::uint32_t* out) {
    std::string_view raw;
    if (!Take(width, &raw)) return false;
    *out = 0;
    // The lowest byte comes first: 02 01 gives 0x02 | 0x01 << 8 = 258. A width above 4 would shift
    // past the 32 bits of the result.
    for (std::size_t i = 0; i < width; ++i) {
      *out |= static_cast<std::uint32_t>(static_cast<unsigned char>(raw[i])) << (8 * i);
    }
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

void PutNumber(std::string& out, std::uint32_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i)
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::optional<AssetBundle> Fail(std::string* error, std::string why) {
  if (error != nullptr) *error = std::move(why);
  return std::nullopt;
}

}  // namespace

std::optional<AssetBundle> AssetBundle::Parse(std::string_view bytes, std::string* error) {
  if (bytes.size() > kMaxBytes) return Fail(error, "bundle too large");
  Reader in(bytes);
  std::string_view magic;
  if (!in.Take(kMagic.size(), &magic) || magic != kMagic) return Fail(error, "not a bundle");
  std::uint32_t count = 0;
  if (!in.Number(2, &count) || count > kMaxEntries) return Fail(error, "bad entry count");
  AssetBundle bundle;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t nameLength = 0, dataLength = 0;
    std::string_view name, data;
    // Each length is read before the bytes it governs. The data length has no limit of its own:
    // one larger than the rest of the input fails in Take, before anything is copied.
    if (!in.Number(2, &nameLength) || nameLength == 0 || nameLength > kMaxNameLength ||
        !in.Take(nameLength, &name) || !in.Number(4, &dataLength) || !in.Take(dataLength, &data)) {
      return Fail(error, "truncated entry " + std::to_string(i));
    }
    // The views point into the caller's bytes, so they are copied for the bundle to outlive them.
    bundle.Add(std::string(name), std::string(data));
  }
  if (!in.AtEnd()) return Fail(error, "bytes after the last entry");
  return bundle;
}

std::string AssetBundle::Pack() const {
  std::string out(kMagic);
  PutNumber(out, static_cast<std::uint32_t>(entries_.size()), 2);
  for (const Entry& e : entries_) {
    PutNumber(out, static_cast<std::uint32_t>(e.name.size()), 2);
    out += e.name;
    PutNumber(out, static_cast<std::uint32_t>(e.data.size()), 4);
    out += e.data;
  }
  return out;
}

const AssetBundle::Entry* AssetBundle::Find(std::string_view name) const {
  for (const Entry& e : entries_) {
    // The first of several equal names wins. The pointer leads into entries_, so a later Add may
    // invalidate it.
    if (e.name == name) return &e;
  }
  return nullptr;
}

}  // namespace engine
