#pragma once
// Small readers shared by the command line's commands.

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

/// `--dt`: seconds a frame, more than 0 and at most 1. Longer frames would
/// only ask the physics for more steps than a frame takes.
inline bool parseFrameTime(const std::string& s, double& out) {
    return parseNumber(s, out) && out > 0 && out <= 1;
}

/// What a bad value of `flag` has to be, for the message ("" when the usage says it).
inline const char* valueHint(std::string_view flag) {
    return flag == "--dt" ? " (seconds a frame: more than 0, at most 1)" : "";
}

/// A scene given as a file path rather than a name.
inline bool isPath(std::string_view s) {
    return s.find('/') != std::string_view::npos || (s.size() > 5 && s.substr(s.size() - 5) == ".json");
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
