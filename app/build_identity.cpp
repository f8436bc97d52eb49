/*
 * Names a build by its source version and by a 64-bit FNV-1a hash over the content folder's files.
 */
#include "app/build_identity.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#ifndef TRIFORM_VERSION
#define TRIFORM_VERSION "unknown"
#endif

namespace triform {

std::string build_version() {
    return TRIFORM_VERSION;
}

std::string content_hash(const std::filesystem::path& content_dir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(content_dir, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error)) {
            // Kept relative to the folder, so the same content gives the same hash wherever it is
            // installed.
            files.push_back(fs::relative(it->path(), content_dir, error));
        }
    }
    std::sort(files.begin(), files.end());         // never the directory's own order
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    auto add = [&hash](const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            hash = (hash ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
        }
    };
    for (const fs::path& file : files) {
        const std::string name = file.generic_string();
        // The size takes in the closing zero, which parts name from bytes: otherwise file "a"
        // holding "bc" and file "ab" holding "c" would hash alike.
        add(name.c_str(), name.size() + 1);
        std::ifstream in(content_dir / file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        add(bytes.data(), bytes.size());
    }
    // Padded with zeros, so 0x1f prints as 000000000000001f.
    return fmt::format("{:016x}", hash);
}

}  // namespace triform
