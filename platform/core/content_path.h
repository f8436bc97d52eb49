#pragma once
// Files named by content (scenes, templates, pictures, sounds) must stay inside the content
// folder, also once symbolic links are followed: a link out of it is an error.
#include <filesystem>
#include <string>
#include <string_view>

namespace triform {

// Whether `relative` is a plain relative path that cannot climb out ("..", "/x", "\\").
bool is_plain_relative_path(std::string_view relative);

// `root / relative` with every link followed. False with `error` set when the path is not
// plain or leads outside `root` (itself resolved). A file that does not exist resolves to
// where it would be, and reading it then fails as usual.
bool resolve_content_path(const std::filesystem::path& root, std::string_view relative,
                          std::filesystem::path& resolved, std::string& error);

}  // namespace triform
