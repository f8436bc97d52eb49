#pragma once
// What a recording names as the build it was made with.
#include <filesystem>
#include <string>

namespace triform {

// The source version the build was configured from (git describe), or "unknown".
std::string build_version();
// A hash of every file of the content folder (relative path and bytes, in path order), as 16
// hex digits: two folders with equal hashes hold the same content.
std::string content_hash(const std::filesystem::path& content_dir);

}  // namespace triform
