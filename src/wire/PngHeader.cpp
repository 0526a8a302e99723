/*
 * Checks PNG data in stages of rising cost. ReadSize looks only at the signature and the IHDR
 * fields, ChunksEndAtIend walks the chunk frames, and PixelsDecode has libpng decode the whole
 * image. ReadWhole chains them in that order, and the first failure skips the rest.
 */
#include "wire/PngHeader.h"

#include <png.h>

#include <vector>

namespace engine::net::wire {
namespace {

// The caller must have checked that four bytes exist at `at`. The unsigned cast stops bytes from
// 0x80 up being sign-extended.
std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

constexpr std::size_t kSignatureBytes = 8;
// A chunk's length, type and CRC around its data.
constexpr std::size_t kChunkFrame = 12;

}  // namespace

// The outputs stay untouched when the signature or IHDR check fails, but are already written when
// only the side limits fail.
bool PngHeader::ReadSize(std::string_view png, std::uint32_t* width, std::uint32_t* height) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  // The signature, then the IHDR chunk: length 13, "IHDR", width, height.
  if (png.size() > kMaxBytes || png.size() < 8 + 8 + 13 || png.substr(0, 8) != kSignature) {
    return false;
  }
  if (BigEndian32(png, 8) != 13 || png.substr(12, 4) != "IHDR") return false;
  *width = BigEndian32(png, 16);
  *height = BigEndian32(png, 20);
  return *width >= 1 && *height >= 1 && *width <= kMaxSide && *height <= kMaxSide;
}

bool PngHeader::ReadWhole(std::string_view png, std::uint32_t* width, std::uint32_t* height) {
  return ReadSize(png, width, height) && ChunksEndAtIend(png) && PixelsDecode(png, *width, *height);
}

bool PngHeader::ChunksEndAtIend(std::string_view png) {
  std::size_t at = kSignatureBytes;
  while (png.size() - at >= kChunkFrame) {
    const std::size_t length = BigEndian32(png, at);
    // Comparing with the bytes left keeps `at` within the data, so the loop's unsigned subtraction
    // can't wrap.
    if (length > png.size() - at - kChunkFrame) return false;
    const bool end = png.substr(at + 4, 4) == "IEND";
    at += kChunkFrame + length;
    if (end) return length == 0 && at == png.size();
  }
  return false;
}

bool PngHeader::PixelsDecode(std::string_view png, std::uint32_t width, std::uint32_t height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return false;
  // The pixel buffer below is sized from libpng's dimensions, so they must equal the ones passed
  // in.
  if (image.width != width || image.height != height) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  const bool decoded = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0 &&
                       PNG_IMAGE_FAILED(image) == 0;
  png_image_free(&image);
  return decoded;
}

}  // namespace engine::net::wire
