/*
 * Resolves links in both paths, then tests whether the folder's path begins the file's.
 */
#include "engine/scene/content_path.h"

#include <system_error>

namespace dusk::engine {

namespace fs = std::filesystem;

std::string contentFileProblem(const fs::path& content, const fs::path& file) {
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);  // follows links
    if (ec || !fs::exists(st)) return "no such file";
    if (!fs::is_regular_file(st)) return "not a regular file";
    const fs::path real = fs::canonical(file, ec);
    if (ec) return "no such file";
    const fs::path root = fs::canonical(content, ec);
    if (ec) return "leads outside the content folder";
    // Compared part by part, not as text: /g/content2/a.json starts with the characters of
    // /g/content, yet content2 differs from content and is refused.
    auto r = root.begin();
    for (auto p = real.begin(); r != root.end(); ++p, ++r)
        if (p == real.end() || *p != *r) return "leads outside the content folder";
    return {};
}

}  // namespace dusk::engine
