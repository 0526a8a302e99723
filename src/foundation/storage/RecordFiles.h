// Whole-file access for the records in the app's data folder.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace daifugo::RecordFiles {

// The app's data folder (no trailing "/").
std::string Folder();
bool Exists(const std::string& path);
// Throws std::runtime_error when the file is missing or cannot be read.
std::vector<std::uint8_t> Read(const std::string& path);
// Replaces the file atomically: a crash mid-write leaves the previous file as it was.
void Write(const std::string& path, std::span<const std::uint8_t> bytes);
// Removes the file if it exists.
void Remove(const std::string& path);

}  // namespace daifugo::RecordFiles
