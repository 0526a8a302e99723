// An image in memory: 0xAARRGGBB pixels, straight (not premultiplied) alpha, row-major with
// the first row at the top. Atlases, icons, rendered text and the frame buffer are Textures.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

class Texture {
 public:
  Texture() = default;
  Texture(int width, int height, std::uint32_t fill = 0);

  // Decodes PNG bytes (at most 8192 pixels a side); null with a reason in *error otherwise.
  static std::shared_ptr<Texture> FromImageBytes(std::span<const std::uint8_t> bytes,
                                                 std::string* error = nullptr);
  static std::shared_ptr<Texture> FromFile(const std::string& path, std::string* error = nullptr);

  // Writes the texture as a PNG file; false with a reason in *error on failure.
  bool SavePng(const std::string& path, std::string* error = nullptr) const;
  // The texture as PNG bytes; empty with a reason in *error on failure.
  std::vector<std::uint8_t> EncodePng(std::string* error = nullptr) const;

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }

  std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* Row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  std::uint32_t At(int x, int y) const { return Row(y)[x]; }
  void Set(int x, int y, std::uint32_t argb) { Row(y)[x] = argb; }
  void Fill(std::uint32_t argb);
  std::vector<std::uint32_t>& pixels() { return pixels_; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

  // Changed on every change made through the renderer or a reload, so caches can tell. Versions
  // are unique among all textures: a texture made later at the same address never repeats one.
  std::uint64_t version() const { return version_; }
  void Touch() { version_ = NextVersion(); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
  static std::uint64_t NextVersion();
  std::uint64_t version_ = NextVersion();
};

}  // namespace engine
