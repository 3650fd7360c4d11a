#pragma once
// Small readers shared by the command line's commands.

#include <functional>
#include <ostream>
#include <vector>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/input_script.h"
#include "engine/trace/format.h"

namespace dusk::app {

/// The whole of `s` as a number of type T.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    return engine::readNumber(s, out);
}

/// "WxH", both positive.
inline bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(s.substr(0, x), w) && parseNumber(s.substr(x + 1), h) && w > 0 && h > 0;
}

/// A message for standard error with the control bytes it holds (from a
/// level's or a script's data: newline, BEL, ESC, NUL) written as escapes, as
/// the trace writes them, so that nothing in the data can act on the terminal.
inline std::string printable(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7f) out += ch;
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else out += std::string("\\u00") + kHex[c >> 4] + kHex[c & 15];
    }
    return out;
}

/// `--dt`: seconds a frame, more than 0 and at most 1. Longer frames would
/// only ask the physics for more steps than a frame takes.
inline bool parseFrameTime(const std::string& s, double& out) {
    return parseNumber(s, out) && out > 0 && out <= 1;
}

/// What a bad value of `flag` has to be, for the message ("" when the usage says it).
inline const char* valueHint(std::string_view flag) {
    return flag == "--dt" ? " (seconds a frame: more than 0, at most 1)" : "";
}

/// The settings `run` and `play` share, as their flags give them.
struct RunFlags {
    std::string scene;
    bool sceneGiven = false;
    std::optional<int64_t> frames;
    double dt = 1.0 / 60.0;
    std::string input;
    std::string trace;
    std::string store;
    uint64_t seed = 1;
    int loadFrames = 3;
    int width = 1280, height = 720;
    std::optional<std::string> content;
};

/// Takes the next argument as a flag's value; false when there is none.
using FlagValue = std::function<bool(std::string&)>;
/// A command's own flags: whether it knows `flag`; `ok` false for a bad value.
using MoreFlags = std::function<bool(const std::string& flag, const FlagValue& value, bool& ok)>;

/// The one reader of `run`'s and `play`'s flags: the shared ones, then
/// `more`, then the scene. 0, or 2 once the message and `usage` are written.
inline int readFlags(std::string_view command, const std::vector<std::string>& args, RunFlags& f,
                     std::string_view usage, std::ostream& err, const MoreFlags& more = {}) {
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const FlagValue value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        bool ok = true;
        if (arg == "--frames") {
            int64_t n = 0;
            ok = value(v) && parseNumber(v, n) && n >= 0;
            f.frames = n;
        } else if (arg == "--dt") ok = value(v) && parseFrameTime(v, f.dt);
        else if (arg == "--input") ok = value(f.input);
        else if (arg == "--trace") ok = value(f.trace);
        else if (arg == "--store") ok = value(f.store);
        else if (arg == "--seed") ok = value(v) && parseNumber(v, f.seed);
        else if (arg == "--load-frames") ok = value(v) && parseNumber(v, f.loadFrames) && f.loadFrames >= 0;
        else if (arg == "--screen") ok = value(v) && parseSize(v, f.width, f.height);
        else if (arg == "--content") ok = value(v) && (f.content = v, true);
        else if (more && more(arg, value, ok)) {
        } else if (!arg.starts_with("--") && !f.sceneGiven) {
            f.scene = arg;
            f.sceneGiven = true;
        } else {
            err << "duskhouse " << command << ": unknown argument \"" << arg << "\"\n" << usage;
            return 2;
        }
        if (!ok) {
            err << "duskhouse " << command << ": bad value for " << arg << valueHint(arg) << "\n" << usage;
            return 2;
        }
    }
    return 0;
}

/// What `run` and `play` read input scripts with: every command the game
/// offers, commands at or beyond `frames` left out.
inline engine::InputOptions gameInputOptions(std::optional<int64_t> frames) {
    engine::InputOptions io;
    io.frameLimit = frames;
    io.capabilities.controller = true;
    io.capabilities.adverts = true;
    io.capabilities.touch = true;
    return io;
}

}  // namespace dusk::app
