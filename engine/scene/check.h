#pragma once
// `duskhouse check`: validates scene and prefab files and collects their
// errors and warnings as the lines the command prints.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/script/schema.h"

namespace dusk::engine {

struct CheckReport {
    std::vector<std::string> errors;    // full message lines, file by file, each file's in file order
    std::vector<std::string> warnings;  // likewise
};

/// Validates the given scene/prefab files, or (files empty) every scenes/*.json
/// and prefabs/*.json under the content folder (sorted). A file in a folder
/// named `prefabs` is validated as a prefab (a single root object). Warnings:
/// `FILE:LINE:COLUMN: PATH: warning: no scene named "X"` for each scene-name
/// text field whose value names no scene that `run` would find (the empty
/// string included), and `warning: no sound file "P"` for a clip whose file is
/// missing from the content folder.
CheckReport checkFiles(const std::vector<std::string>& files, const std::optional<std::filesystem::path>& contentDir,
                       const SchemaProvider& schemas);

}  // namespace dusk::engine
