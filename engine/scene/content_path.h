#pragma once
// Files a level names (scenes, prefabs, sound clips) are opened only when
// they are regular files that really lie inside the content folder: a FIFO
// would block the game, and a symbolic link could lead anywhere.

#include <filesystem>
#include <string>

namespace dusk::engine {

/// Why `file` may not be opened as part of the content folder `content`
/// ("" when it may): "no such file", "not a regular file" or "leads outside
/// the content folder" (symbolic links followed).
std::string contentFileProblem(const std::filesystem::path& content, const std::filesystem::path& file);

}  // namespace dusk::engine
