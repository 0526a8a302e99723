#pragma once
// The form of one bundle in the asset-bundle cache: a header that fixes the bundle's size
// and SHA-256 digest, then the bundle's bytes. A file whose header, size or digest does not
// match is damaged (cut short, altered on the disk, or left by an older form of the cache)
// and is never used. The header is "DFAC", a form byte 1, the bundle's size (uint64,
// little-endian) and the digest as 64 lower-case hexadecimal digits.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AssetBundleCacheFile {
 public:
  AssetBundleCacheFile() = delete;

  static constexpr std::string_view kMagic = "DFAC";
  static constexpr char kForm = 1;
  static constexpr std::size_t kDigestLength = 64;
  static constexpr std::size_t kHeaderSize = kMagic.size() + 1 + 8 + kDigestLength;

  // The file's bytes for a bundle's bytes.
  static std::string Wrap(std::string_view bundleBytes);
  // The bundle's bytes of a sound file; none with *why set for a damaged one.
  static std::optional<std::string_view> Unwrap(std::string_view file, std::string* why);
};

}  // namespace engine
