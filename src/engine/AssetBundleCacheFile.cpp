/*
 * Puts a header before a bundle's bytes and checks it when they are read back. Wrap and Unwrap
 * must agree on the offsets: magic at 0, form at 4, size at 5, digest at 13 and bundle from 77.
 * The digest covers the bundle's bytes alone, not the header.
 */
#include "engine/AssetBundleCacheFile.h"

#include <cstdint>

#include "wire/Sha256.h"

namespace engine {
namespace {

void PutSize(std::string& out, std::uint64_t size) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((size >> (8 * i)) & 0xFF);
}

std::uint64_t GetSize(std::string_view bytes) {
  std::uint64_t size = 0;
  // Starts at the highest byte to undo PutSize: the bytes 00 01 and six zeros give 256.
  for (int i = 7; i >= 0; --i) {
    size = (size << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
  }
  return size;
}

std::optional<std::string_view> Damaged(std::string* why, std::string reason) {
  if (why != nullptr) *why = std::move(reason);
  return std::nullopt;
}

}  // namespace

std::string AssetBundleCacheFile::Wrap(std::string_view bundleBytes) {
  std::string out;
  out.reserve(kHeaderSize + bundleBytes.size());
  out += kMagic;
  out += kForm;
  PutSize(out, bundleBytes.size());
  out += net::wire::Sha256Hex(bundleBytes);
  out += bundleBytes;
  return out;
}

std::optional<std::string_view> AssetBundleCacheFile::Unwrap(std::string_view file,
                                                             std::string* why) {
  // The length test comes first because it keeps the fixed offsets used here and below in range.
  if (file.size() < kHeaderSize || !file.starts_with(kMagic) || file[kMagic.size()] != kForm) {
    return Damaged(why, "no cache header");
  }
  const std::uint64_t size = GetSize(file.substr(kMagic.size() + 1, 8));
  const std::string_view digest = file.substr(kMagic.size() + 1 + 8, kDigestLength);
  const std::string_view bundle = file.substr(kHeaderSize);
  // Compared before hashing, so a file cut short is reported with both sizes.
  if (bundle.size() != size) {
    return Damaged(why,
                   "size " + std::to_string(bundle.size()) + " instead of " + std::to_string(size));
  }
  if (net::wire::Sha256Hex(bundle) != digest) return Damaged(why, "digest mismatch");
  // A view into file: the caller must keep that buffer alive while using it.
  return bundle;
}

}  // namespace engine
