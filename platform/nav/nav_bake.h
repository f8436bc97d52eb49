#pragma once
// A scene's navigation mesh baked to a file next to the scene, so loading the scene does not
// run Recast. The file holds Detour's tile data and the key of what it was built from (the
// scene's static walkable geometry and the build settings); a key that no longer matches the
// scene means the bake is stale and the mesh is built again.
//
// File layout (little-endian, as written by this machine's Detour):
//   8 bytes "TRNAVBK\n", u32 format version, u32 zero, u64 key, u64 data hash, u64 data size,
//   then the Detour tile data.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh.h"

namespace triform::nav {

// Changes whenever a vertex moves by a millimetre or more, a triangle changes, or any build
// setting changes.
std::uint64_t bake_key(const NavGeometry& geometry, const NavMeshConfig& config);

struct NavBake {
    std::uint64_t key = 0;
    std::vector<unsigned char> data;  // Detour tile data
};

// Null when the file is missing (`error` empty) or cannot be used (`error` names the file and
// says why: unreadable, not a bake, another format version, truncated, damaged).
std::optional<NavBake> read_bake(const std::filesystem::path& file, std::string& error);

// Writes the bake through a temporary file and a rename, so a crash leaves the old file or
// the new one. An identical file is left untouched. False with `error` on failure.
bool write_bake(const std::filesystem::path& file, std::uint64_t key,
                std::span<const unsigned char> data, std::string& error);

}  // namespace triform::nav
