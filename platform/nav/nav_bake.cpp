/*
 * Stores a navigation mesh in a file and reads it back. bake_key() boils the geometry and settings
 * down to one number, write_bake() puts that key and the mesh bytes behind a fixed header, and
 * read_bake() checks the header, size and hash before it returns them. read_bake() does not
 * compare the key with anything, so the caller has to set it against a fresh bake_key() to notice
 * a stale bake. Reader and writer agree on the header by offsets alone and have to change
 * together.
 */
#include "platform/nav/nav_bake.h"

#include <DetourNavMesh.h>
#include <fmt/format.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace triform::nav {
namespace {

constexpr std::array<char, 8> kMagic = {'T', 'R', 'N', 'A', 'V', 'B', 'K', '\n'};
constexpr std::uint32_t kFormatVersion = 1;
// 40 bytes: magic at 0, version at 8, a zero word at 12, key at 16, hash at 24, size at 32.
// read_bake() uses these offsets as plain numbers.
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 8 + 8 + 8;
// Bakes beyond this are not something a phone level holds; a larger size is damage.
constexpr std::uint64_t kLargestData = 256ull * 1024 * 1024;

// 64-bit FNV-1a.
class Hasher {
  public:
    // Xor before multiply is what makes it the 1a variant, and the product is meant to wrap at 64
    // bits. Data split over several calls hashes the same as in one.
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
        }
    }
    template <typename T>
    void value(T v) {
        // Hashes the value's bytes as they lie in memory, so T must have no padding and its width
        // is part of the result.
        bytes(&v, sizeof v);
    }
    std::uint64_t result() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

std::uint64_t data_hash(std::span<const unsigned char> data) {
    Hasher h;
    h.bytes(data.data(), data.size());
    return h.result();
}

// Millimetres, so float noise below that (another order of transform products) does not
// make a bake stale.
std::int64_t millimetres(float v) {
    // 1.2341 and 1.2344 both become 1234. NaN and infinity become 0, because llround() has no
    // defined result for them.
    return std::isfinite(v) ? static_cast<std::int64_t>(std::llround(double(v) * 1000.0)) : 0;
}

void put_u32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first by shifting, so the header does not depend on the machine's byte
        // order.
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}
void put_u64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}
std::uint64_t get_le(const std::string& in, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        // Through unsigned char, because a signed char of 0x80 or more would extend its sign and
        // set all the higher bits.
        v |= std::uint64_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
    }
    return v;
}

}  // namespace

std::uint64_t bake_key(const NavGeometry& geometry, const NavMeshConfig& config) {
    Hasher h;
    // With the format and Detour versions in the key, a change of either makes older bakes stale.
    h.value(kFormatVersion);
    h.value(static_cast<std::int32_t>(DT_NAVMESH_VERSION));
    for (float f :
         {config.cell_size, config.cell_height, config.agent_height, config.agent_radius,
          config.agent_max_climb, config.agent_max_slope_degrees, config.edge_max_length,
          config.edge_max_error, config.detail_sample_distance, config.detail_sample_max_error}) {
        // Settings are hashed by exact bit pattern, with none of the rounding the vertices get.
        h.value(std::bit_cast<std::uint32_t>(f));
    }
    h.value(config.region_min_size);
    h.value(config.region_merge_size);
    h.value(config.query_max_nodes);
    // The count goes in ahead of the items, so the hash marks where the vertices end and the
    // indices begin.
    h.value(static_cast<std::uint64_t>(geometry.vertices.size()));
    for (const glm::vec3& v : geometry.vertices) {
        h.value(millimetres(v.x));
        h.value(millimetres(v.y));
        h.value(millimetres(v.z));
    }
    h.value(static_cast<std::uint64_t>(geometry.indices.size()));
    // Order counts: the same triangles listed differently give another key.
    h.bytes(geometry.indices.data(), geometry.indices.size() * sizeof(std::uint32_t));
    return h.result();
}

std::optional<NavBake> read_bake(const std::filesystem::path& file, std::string& error) {
    error.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be read", file.string());
        return std::nullopt;
    }
    std::string header(kHeaderSize, '\0');
    in.read(header.data(), static_cast<std::streamsize>(kHeaderSize));
    if (in.gcount() != static_cast<std::streamsize>(kHeaderSize) ||
        std::memcmp(header.data(), kMagic.data(), kMagic.size()) != 0) {
        error = fmt::format("{}: not a baked nav mesh", file.string());
        return std::nullopt;
    }
    const auto version = static_cast<std::uint32_t>(get_le(header, 8, 4));
    // Checked before the other fields are read, since another version may lay them out
    // differently.
    if (version != kFormatVersion) {
        error = fmt::format("{}: bake format version {} (this build reads {})", file.string(),
                            version, kFormatVersion);
        return std::nullopt;
    }
    NavBake bake;
    bake.key = get_le(header, 16, 8);
    const std::uint64_t hash = get_le(header, 24, 8);
    const std::uint64_t size = get_le(header, 32, 8);
    // Has to come before the resize below, or a damaged header could ask for an enormous
    // allocation.
    if (size == 0 || size > kLargestData) {
        error = fmt::format("{}: data size {} is out of range", file.string(), size);
        return std::nullopt;
    }
    bake.data.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bake.data.data()), static_cast<std::streamsize>(size));
    // The peek runs only after a full read, and must find the end of the file: even one extra byte
    // is refused.
    if (in.gcount() != static_cast<std::streamsize>(size) || in.peek() != EOF) {
        error = fmt::format("{}: truncated or with trailing bytes (header says {} bytes of data)",
                            file.string(), size);
        return std::nullopt;
    }
    if (data_hash(bake.data) != hash) {
        error = fmt::format("{}: damaged (the data does not match its hash)", file.string());
        return std::nullopt;
    }
    return bake;
}

bool write_bake(const std::filesystem::path& file, std::uint64_t key,
                std::span<const unsigned char> data, std::string& error) {
    std::string bytes(kMagic.begin(), kMagic.end());
    put_u32(bytes, kFormatVersion);
    // Fills the header so that the key starts at offset 16, a multiple of 8.
    put_u32(bytes, 0);
    put_u64(bytes, key);
    put_u64(bytes, data_hash(data));
    put_u64(bytes, data.size());
    bytes.append(reinterpret_cast<const char*>(data.data()), data.size());

    {
        std::ifstream existing(file, std::ios::binary);
        if (existing) {
            const std::string old((std::istreambuf_iterator<char>(existing)),
                                  std::istreambuf_iterator<char>());
            // Compares the whole file, header included. The enclosing block closes it before the
            // rename, since Windows may refuse to replace an open file.
            if (old == bytes) {
                return true;
            }
        }
    }
    std::filesystem::path temporary = file;
    // Added to the full name, so the temporary file sits in the same folder and the rename stays
    // within one file system.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test, because a failed flush shows in the stream's state only then. A
        // failed open is caught by the same test.
        out.close();
        if (!out) {
            error = fmt::format("{}: cannot be written", temporary.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = fmt::format("{}: cannot be replaced: {}", file.string(), ec.message());
        // This call overwrites `ec`, so the message has to be built first.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace triform::nav
