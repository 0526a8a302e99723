/*
 * Loads images from files or PNG bytes into 0xAARRGGBB pixels and writes them back out as PNG.
 * Both loading paths end in FromSurface, which owns the decoded SDL surface, checks its size,
 * converts it and copies it row by row; bytes pass a header check first. Both saving paths wrap
 * the pixel vector in a surface without copying it. Failures come back as null, false or an empty
 * vector, and the reason is written only when the caller passed a string.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>

namespace engine {
namespace {

// Largest side we accept from outside bytes: a bad header must not make a huge allocation.
constexpr int kMaxImageSide = 8192;

// Outside bytes (icons from the server) are PNG only, and their header's size is checked before
// anything is decoded, so a forged header cannot ask for a huge picture.
bool IsPngOfAcceptableSize(std::span<const std::uint8_t> b) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 24 bytes cover the signature (8), chunk length (4), chunk type (4), width (4) and height (4),
  // so the reads below stay in range.
  if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0) return false;
  if (std::memcmp(b.data() + 12, "IHDR", 4) != 0) return false;
  // PNG numbers are big-endian: the bytes 00 00 02 00 give 512 on any host.
  auto be32 = [&](std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) |
           (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
  };
  std::uint32_t w = be32(16), h = be32(20);
  return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide;
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Takes ownership of `loaded` and frees it on every path. Null is accepted, so callers can pass a
// decoder's result straight in.
std::shared_ptr<Texture> FromSurface(SDL_Surface* loaded, std::string* error) {
  if (!loaded) {
    SetError(error, std::string("image decode failed: ") + IMG_GetError());
    return nullptr;
  }
  if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxImageSide || loaded->h > kMaxImageSide) {
    SDL_FreeSurface(loaded);
    SetError(error, "image size out of range");
    return nullptr;
  }
  // The conversion makes a new surface with one 32-bit value per pixel, which is what lets the
  // rows below be copied as raw bytes.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) {
    SetError(error, std::string("image convert failed: ") + SDL_GetError());
    return nullptr;
  }
  auto tex = std::make_shared<Texture>(argb->w, argb->h);
  SDL_LockSurface(argb);
  // Copied row by row because a surface's pitch may be larger than width * 4, while the texture's
  // rows have no padding.
  for (int y = 0; y < argb->h; ++y) {
    std::memcpy(tex->Row(y), static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch,
                static_cast<std::size_t>(argb->w) * 4);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return tex;
}

}  // namespace

// Negative sizes become 0. The vector's size uses the clamped members, which are declared before
// it and so are already set.
Texture::Texture(int width, int height, std::uint32_t fill)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

std::uint64_t Texture::NextVersion() {
  static std::atomic<std::uint64_t> next{1};
  // Relaxed order is enough: only the uniqueness of the number matters, not its order against
  // other memory.
  return next.fetch_add(1, std::memory_order_relaxed);
}

void Texture::Fill(std::uint32_t argb) {
  std::fill(pixels_.begin(), pixels_.end(), argb);
  Touch();
}

std::shared_ptr<Texture> Texture::FromImageBytes(std::span<const std::uint8_t> bytes,
                                                 std::string* error) {
  if (!IsPngOfAcceptableSize(bytes)) {
    SetError(error, "not a PNG image of an acceptable size");
    return nullptr;
  }
  // The stream reads the caller's bytes in place, so they must stay alive until decoding ends,
  // which is within this call. The 1 passed to IMG_Load_RW makes it close the stream.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  return FromSurface(rw ? IMG_Load_RW(rw, 1) : nullptr, error);
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path, std::string* error) {
  return FromSurface(IMG_Load(path.c_str()), error);
}

bool Texture::SavePng(const std::string& path, std::string* error) const {
  if (empty()) {
    SetError(error, "empty texture");
    return false;
  }
  // The surface borrows the pixels, and SDL's non-const parameter forces the cast. Freeing the
  // surface leaves the vector untouched.
  SDL_Surface* view =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels_.data()), width_,
                                         height_, 32, width_ * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!view) {
    SetError(error, SDL_GetError());
    return false;
  }
  int rc = IMG_SavePNG(view, path.c_str());
  SDL_FreeSurface(view);
  if (rc != 0) {
    SetError(error, std::string("png save failed: ") + IMG_GetError());
    return false;
  }
  return true;
}

std::vector<std::uint8_t> Texture::EncodePng(std::string* error) const {
  if (empty()) {
    SetError(error, "empty texture");
    return {};
  }
  SDL_Surface* view =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels_.data()), width_,
                                         height_, 32, width_ * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!view) {
    SetError(error, SDL_GetError());
    return {};
  }
  // Room for the raw pixels and the format's overhead: PNG never grows an image beyond that.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width_) * height_ * 4 +
                                static_cast<std::size_t>(height_) * 8 + 4096);
  // The stream has a fixed size and cannot grow the vector. A 100 x 50 image gets 20000 + 400 +
  // 4096 = 24496 bytes.
  SDL_RWops* sink = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  // The 0 keeps the stream open after saving, so its position can still be read as the number of
  // bytes written.
  const int rc = sink ? IMG_SavePNG_RW(view, sink, 0) : -1;
  const Sint64 written = sink ? SDL_RWtell(sink) : 0;
  if (sink) SDL_RWclose(sink);
  SDL_FreeSurface(view);
  if (rc != 0 || written <= 0) {
    SetError(error, std::string("png encode failed: ") + IMG_GetError());
    return {};
  }
  out.resize(static_cast<std::size_t>(written));
  return out;
}

}  // namespace engine
