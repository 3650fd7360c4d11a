#pragma once
// `duskhouse play`: the game in a window. Scripted (`--frames`, `--input`,
// `--screenshot`) it runs the same deterministic frame loop as `run` and draws
// after each frame; interactive it runs on the real clock until the window
// closes or the game quits.

#include <iosfwd>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_script.h"
#include "engine/scene/loader.h"
#include "engine/store/store.h"
#include "engine/trace/trace.h"

namespace dusk::app {

/// `play` with its arguments (args[0] is "play"); the exit status.
int play(const std::vector<std::string>& args, std::ostream& err);

// Shared by `run` and `play` (defined with `run`).
/// Scenes by name under the content folder, validated against the game's scripts.
std::unique_ptr<engine::SceneSource> makeFileSceneSource(const engine::Registry& registry,
                                                         engine::SceneLoadOptions options);
/// Hands one input-script command to the engine.
void dispatchInput(engine::Engine& engine, const engine::InputCommand& command);
/// The command line's usage text.
const char* usageText();

/// The store and the trace a run writes to, opened as `--store` and
/// `--trace` name them. On failure `error` says why (the command exits 1).
struct RunOutputs {
    std::unique_ptr<engine::Store> store;
    engine::TraceSink trace;
    std::string error;
};
RunOutputs openRunOutputs(const std::string& storePath, const std::string& tracePath);

/// What `run` and `play` read before frame 0: where scenes are found (the
/// `--content` folder, else the one a scene file lies in, else ./content),
/// the starting scene and the input script (empty without one).
struct RunInputs {
    engine::SceneLoadOptions options;
    std::shared_ptr<const engine::SceneDesc> start;
    engine::InputScript input;
};
/// 0, or 2 with the errors written to `err`, each headed by `command` where
/// it is the command's own.
int readRunInputs(std::string_view command, const std::string& scene, const std::optional<std::string>& content,
                  const std::string& inputPath, std::optional<int64_t> frames, const engine::Registry& registry,
                  std::ostream& err, RunInputs& out);

}  // namespace dusk::app
