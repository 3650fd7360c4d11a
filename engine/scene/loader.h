#pragma once
// Reads a scene file (and the prefabs it includes) into a SceneDesc, or into
// the list of everything wrong with it. Safe on a worker thread: it keeps no
// state between calls and only reads the SchemaProvider.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_desc.h"
#include "engine/script/schema.h"

namespace dusk::engine {

/// `FILE:LINE:COLUMN: PATH: message`, plus ` (instance ID at FILE:LINE:COLUMN)`
/// for every prefab instance the problem sits in, innermost first.
struct SceneError {
    std::string file;
    uint32_t line = 0;
    uint32_t column = 0;
    std::string path;
    std::string message;
    std::string context;  // the instance suffix, empty outside prefabs
    bool warning = false;

    std::string text() const;
};

struct SceneLoadOptions {
    /// The content folder; when unset it follows from the scene file's path
    /// (the parent of a `scenes` folder, else the file's own folder), and a
    /// scene name is looked up under ./content.
    std::optional<std::filesystem::path> contentDir;
    /// Where a scene named by name is also looked for (next to the scene file
    /// the run started with).
    std::optional<std::filesystem::path> nextTo;
    /// Load the file as a prefab: its `objects` must hold a single root.
    bool asPrefab = false;
    /// Collect `check` warnings (scene-name fields naming no scene).
    bool warnings = false;
};

struct SceneLoadResult {
    std::optional<SceneDesc> scene;   // set only when there are no errors
    std::vector<SceneError> errors;   // in file order
    std::vector<SceneError> warnings;

    bool ok() const { return scene.has_value(); }
};

/// The content folder that a scene file's path implies.
std::filesystem::path contentFolderFor(const std::filesystem::path& sceneFile);

/// A scene given as a file path rather than a name: it holds a '/' or ends
/// in ".json". Everything else is a name looked up in the content folder.
bool isScenePath(std::string_view s);

/// The file a scene name stands for, as `run` finds it, or nothing.
std::optional<std::filesystem::path> findScene(std::string_view name, const SceneLoadOptions& options);

/// Loads a scene file. `file` is written into messages as given.
SceneLoadResult loadSceneFile(const std::string& file, const SchemaProvider& schemas,
                              const SceneLoadOptions& options = {});

/// Loads a scene by name (`N` -> scenes/N.json under the content folder, else
/// next to `options.nextTo`) or by path (anything ending in .json or holding a
/// '/').
SceneLoadResult loadScene(std::string_view nameOrPath, const SchemaProvider& schemas,
                          const SceneLoadOptions& options = {});

/// Loads a scene from text in memory (tests, tools); `file` names it in messages.
SceneLoadResult loadSceneText(std::string_view text, const std::string& file, const SchemaProvider& schemas,
                              const SceneLoadOptions& options = {});

}  // namespace dusk::engine
