/*
 * Checks a content path twice: first as text, without touching the disk, then as a real location
 * with links followed. The result is written only when both pass.
 */
#include "platform/core/content_path.h"

#include <algorithm>
#include <system_error>

namespace triform {

bool is_plain_relative_path(std::string_view relative) {
    // A backslash is a separator on some platforms, and a null character would cut the path short
    // in system calls.
    if (relative.empty() || relative.front() == '/' ||
        relative.find('\\') != std::string_view::npos ||
        relative.find('\0') != std::string_view::npos) {
        return false;
    }
    // Whole parts are compared, so "a..b/c" passes, while "a/../b" is refused although it stays
    // inside.
    for (const auto& part : std::filesystem::path(relative)) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

bool resolve_content_path(const std::filesystem::path& root, std::string_view relative,
                          std::filesystem::path& resolved, std::string& error) {
    if (!is_plain_relative_path(relative)) {
        error = "expected a relative file path inside the content folder";
        return false;
    }
    std::error_code failed;
    const std::filesystem::path real_root = std::filesystem::weakly_canonical(root, failed);
    if (failed) {
        error = "the content folder cannot be resolved: " + failed.message();
        return false;
    }
    // The weak form accepts a missing tail, which the strict one reports as an error.
    const std::filesystem::path real = std::filesystem::weakly_canonical(root / relative, failed);
    if (failed) {
        error = "cannot be resolved: " + failed.message();
        return false;
    }
    // Compared part by part, so "content2/x" is not taken for inside "content".
    const auto [root_end, ignored] =
        std::mismatch(real_root.begin(), real_root.end(), real.begin(), real.end());
    // With root /data/content, /data/content/a.json matches to the root's end and passes; a link
    // to /tmp/a.json differs at "data" and fails.
    if (root_end != real_root.end() && !(std::next(root_end) == real_root.end() &&
                                         root_end->empty())) {  // a trailing "/" of the root
        error = "leads outside the content folder (through a symbolic link)";
        return false;
    }
    resolved = real;
    return true;
}

}  // namespace triform
