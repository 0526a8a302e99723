/*
 * Serves a versioned bundle from a checked file in the data folder, or starts a download when no
 * usable file is there. LoadFromCacheOrDownload returns a request that is either done already or
 * holds a download. The caller then polls isDone, and that poll is what parses the bytes, stores
 * the bundle and releases the download, so a finished transfer stays unparsed and uncached until
 * somebody asks.
 */
#include "engine/AssetBundleCache.h"

#include <filesystem>
#include <functional>

#include "engine/AssetBundleCacheFile.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/http/HttpClient.h"

namespace engine {
namespace {

constexpr std::string_view kPrefix = "assetbundle.";

// Without a '?' find returns npos and the whole address is kept; "a/b?x=1" gives "a/b", so a
// changed query still meets the same cached file.
std::string_view WithoutQuery(std::string_view url) {
  return url.substr(0, url.find('?'));
}

// 64-bit FNV-1a: a stable file name for an address (std::hash may differ between builds).
std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t hash = 1469598103934665603ull;
  // Unsigned, because a negative char would be sign-extended and flip the upper bits of the hash
  // too.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string Hex(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(16, '0');
  // Filled from the right, four bits at a time, so leading zeros stay and the length is fixed:
  // 0x2f gives fourteen zeros and "2f".
  for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = kDigits[value & 15];
  return out;
}

// The bundle's bytes of a cached file that checks out. A damaged one is logged and removed,
// so that it is downloaded again; a file that cannot be read counts as absent.
std::optional<std::string> ReadChecked(const std::string& key) {
  std::optional<std::string> stored;
  try {
    stored = DataFolder::ReadText(key);
  } catch (const std::exception& e) {
    LogWarning("asset bundle cache: " + key + " cannot be read (" + e.what() +
               "); it is downloaded again");
    return std::nullopt;
  }
  if (!stored) return std::nullopt;
  std::string why;
  if (const std::optional<std::string_view> bundle = AssetBundleCacheFile::Unwrap(*stored, &why)) {
    // Copied, because the view points into stored, which ends with this function.
    return std::string(*bundle);
  }
  LogWarning("asset bundle cache: " + key + " is damaged (" + why +
             "); it is removed and downloaded again");
  try {
    DataFolder::Delete(key);
  } catch (const std::exception&) {
    // Left as it is: it is checked again and not used before it is replaced.
  }
  return std::nullopt;
}

}  // namespace

bool AssetBundleRequest::isDone() {
  if (done_) return true;
  if (download_ == nullptr || !download_->isDone()) return false;
  // Set before the outcome is known, so that a failed download or a bad bundle counts as done too,
  // and later polls return above without touching the released download_.
  done_ = true;
  if (!download_->error().empty()) {
    error_ = download_->error();
  } else {
    std::string why;
    bundle_ = AssetBundle::Parse(download_->bytes(), &why);
    if (bundle_) {
      try {
        AssetBundleCache::Store(*this);
      } catch (const std::exception&) {
        // Not kept: the bundle is used now and downloaded again next time.
      }
    } else {
      error_ = "bad bundle: " + why;
    }
  }
  download_.reset();
  return true;
}

float AssetBundleRequest::progress() const {
  if (done_) return 1.0f;
  return download_ != nullptr ? download_->downloadProgress() : 0.0f;
}

void AssetBundleRequest::Dispose() {
  if (download_ != nullptr) download_->Dispose();
  // A request disposed of before it was done keeps done_ false: isDone goes on returning false and
  // progress returns 0.
  download_.reset();
}

bool AssetBundleCache::ready() {
  return !DataFolder::path().empty();
}

std::string AssetBundleCache::FileName(std::string_view url, std::int32_t version) {
  // The version is part of the name, so a raised version looks for another file and does not
  // overwrite the older one.
  return std::string(kPrefix) + Hex(Fnv1a(WithoutQuery(url))) + "." + std::to_string(version);
}

bool AssetBundleCache::IsVersionCached(std::string_view url, std::int32_t version) {
  // Runs the full check, so the call reads and hashes the whole file and may remove a damaged one.
  return ReadChecked(FileName(url, version)).has_value();
}

std::unique_ptr<AssetBundleRequest> AssetBundleCache::LoadFromCacheOrDownload(
    std::string_view url, std::int32_t version) {
  auto request = std::make_unique<AssetBundleRequest>();
  request->key_ = FileName(url, version);
  if (const std::optional<std::string> stored = ReadChecked(request->key_)) {
    std::string why;
    // A matching digest only shows that the bytes are those once stored; they must still pass the
    // parser's form and limits.
    request->bundle_ = AssetBundle::Parse(*stored, &why);
    if (request->bundle_) {
      request->done_ = true;
      return request;
    }
    LogWarning("asset bundle cache: " + request->key_ + " holds no bundle (" + why +
               "); it is downloaded again");
    DataFolder::Delete(request->key_);
  }
  // The server gets the full address with its query; only the cache key leaves it out.
  request->download_ = http::HttpClient::Instance().Get(std::string(url), {});
  return request;
}

void AssetBundleCache::Store(AssetBundleRequest& request) {
  // The bundle must be set, as it is dereferenced unchecked; isDone calls this only after a
  // successful parse.
  DataFolder::WriteText(request.key_, AssetBundleCacheFile::Wrap(request.bundle_->Pack()));
}

void AssetBundleCache::ClearCache() {
  std::error_code ec;
  for (const auto& file : std::filesystem::directory_iterator(DataFolder::path(), ec)) {
    // The prefix tells bundle files from the other records in the same folder, which must stay.
    if (file.path().filename().string().starts_with(kPrefix)) std::filesystem::remove(file, ec);
  }
}

}  // namespace engine
