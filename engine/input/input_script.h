#pragma once
// Input scripts drive headless runs: one `@F COMMAND ARGS` line per command,
// run at the start of frame F. The whole file is read and checked before the
// run begins, so a bad line stops the run before frame 0; the reader stops at
// the first bad line, as soon as it is read, and reports it as `FILE:LINE: message`.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/schema.h"
#include "platform/math.h"

namespace dusk::engine {

enum class InputKind : uint8_t {
    Key,          // key NAME            (touch-controls virtual key)
    Keyboard,     // keyboard NAME       (the engine's own keyboard)
    Mouse,        // mouse N
    Click,        // click OBJ
    Slide,        // slide OBJ VALUE
    Type,         // type OBJ TEXT
    Put,          // put OBJ X Y Z
    Turn,         // turn OBJ X Y Z
    Move,         // move X Z
    Look,         // look YAW PITCH
    AdClose,      // ad close
    AdAvailable,  // ad available true|false
    AppPause,     // app pause
    AppResume,    // app resume
    Call,         // call OBJ SCRIPT ACTION [ARG]
    Snapshot,     // snapshot
    Touch,        // touch N down|move|up X Y
};

enum class TouchPhase : uint8_t { Down, Move, Up };

/// One command of an input script. Only the members its kind names are set;
/// the others keep their defaults.
struct InputCommand {
    InputKind kind = InputKind::Snapshot;
    int64_t frame = 0;
    int line = 0;                    // 1-based line in the script
    std::string name;                // Key: "E", "Escape", "Space" or "LeftShift" (no other); Keyboard: any key name ("f")
    std::string obj;                 // Click, Slide, Type, Put, Turn, Call: the object id
    std::string script;              // Call: the script class
    std::string action;              // Call: the action
    std::string text;                // Type: the text; Call with a Text parameter: ARG
    Vec3 vec;                        // Put, Turn: (X, Y, Z); Move: (X, 0, Z); Look: (YAW, PITCH, 0); Touch: (X, Y, 0)
    float value = 0;                 // Slide: VALUE; Call with a Float parameter: ARG
    int32_t number = 0;              // Mouse: button N; Touch: finger N; Call with an Int parameter: ARG
    bool flag = false;               // AdAvailable: the availability; Call with a Bool parameter: ARG
    TouchPhase phase = TouchPhase::Down;  // Touch
    ParamKind param = ParamKind::None;    // Call: the action's parameter kind
    bool hasArg = false;             // Call: the line gave ARG (without it the action gets 0, 0.0, false or "")
};

/// Facilities that come with later work. A line that needs one that is off
/// stops the script with "not available yet", whatever its arguments.
struct InputCapabilities {
    bool controller = false;  // first-person controller: `move`, `look`, `key Space`, `key LeftShift`
    bool touch = false;       // touch input: `touch`
    bool adverts = false;     // advertising substitute: `ad ...`
};

struct InputOptions {
    InputCapabilities capabilities;
    /// When set, commands for frames at or beyond it are left out (`--frames`);
    /// their lines are still checked.
    std::optional<int64_t> frameLimit;
};

/// The commands in frame order; those of one frame keep file order.
struct InputScript {
    std::vector<InputCommand> commands;

    /// The commands of frame `frame`, in file order (empty when none).
    std::span<const InputCommand> frame(int64_t frame) const;
};

struct InputScriptResult {
    InputScript script;
    std::string error;  // "FILE:LINE: message" or "FILE: ..." for an unreadable file; empty on success
    bool ok() const { return error.empty(); }
};

/// The longest input script read: counted while reading, standard input too.
inline constexpr size_t kMaxInputScriptBytes = 16u << 20;

/// Reads the script at `path`, or standard input for "-", line by line: it
/// stops at the first bad line, and at kMaxInputScriptBytes. `classes` answers
/// the `call` lines. Error messages name the file as given.
InputScriptResult readInputScript(const std::string& path, const SchemaProvider& classes,
                                  const InputOptions& options = {});

/// Parses script text; `fileName` is used in messages only.
InputScriptResult parseInputScript(std::string_view text, std::string_view fileName,
                                   const SchemaProvider& classes, const InputOptions& options = {});

}  // namespace dusk::engine
