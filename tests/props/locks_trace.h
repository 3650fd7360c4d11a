#pragma once
// Small readers for the traces of the props tests: the lines of one frame,
// the state lines written for objects, and one script's fields in a snapshot.

#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace dusk::test::props {

inline std::string active(int f, const std::string& obj, bool value) {
    return "{\"f\":" + std::to_string(f) + ",\"ev\":\"active\",\"obj\":\"" + obj + "\",\"value\":" +
           (value ? "true" : "false") + "}";
}

inline std::string destroyed(int f, const std::string& obj) {
    return "{\"f\":" + std::to_string(f) + ",\"ev\":\"destroy\",\"obj\":\"" + obj + "\"}";
}

inline std::string logged(int f, const std::string& msg) {
    return "{\"f\":" + std::to_string(f) + ",\"ev\":\"log\",\"msg\":\"" + msg + "\"}";
}

/// Every line of frame f but its snapshot, in trace order.
inline std::vector<std::string> frameLines(const RunResult& r, int f) {
    std::vector<std::string> out;
    for (const std::string& line : r.grep("{\"f\":" + std::to_string(f) + ","))
        if (line.find("\"ev\":\"snapshot\"") == std::string::npos) out.push_back(line);
    return out;
}

/// The `fields` object of the first script of class `script` on `obj` in the
/// snapshot of frame f, as written (no nested objects occur in it); "" if none.
inline std::string fieldsOf(const RunResult& r, int f, const std::string& obj, const std::string& script) {
    const auto snaps = r.grep("{\"f\":" + std::to_string(f) + ",\"ev\":\"snapshot\"");
    if (snaps.empty()) return "";
    const std::string& s = snaps.front();
    const std::string head = "{\"obj\":\"" + obj + "\",\"script\":\"" + script + "\",";
    const size_t at = s.find(head);
    if (at == std::string::npos) return "";
    const size_t open = s.find("\"fields\":{", at);
    const size_t close = s.find('}', open);
    return s.substr(open + 9, close - open - 8);
}

/// The snapshot entry of object `id` in frame f ("" if none).
inline std::string objectOf(const RunResult& r, int f, const std::string& id) {
    const auto snaps = r.grep("{\"f\":" + std::to_string(f) + ",\"ev\":\"snapshot\"");
    if (snaps.empty()) return "";
    const std::string& s = snaps.front();
    const size_t at = s.find("{\"id\":\"" + id + "\",");
    if (at == std::string::npos) return "";
    return s.substr(at, s.find('}', at) - at + 1);
}

/// Whether the script on `obj` is enabled in the snapshot of frame f.
inline bool enabledIn(const RunResult& r, int f, const std::string& obj, const std::string& script) {
    const auto snaps = r.grep("{\"f\":" + std::to_string(f) + ",\"ev\":\"snapshot\"");
    return !snaps.empty() &&
           snaps.front().find("{\"obj\":\"" + obj + "\",\"script\":\"" + script + "\",\"enabled\":true") !=
               std::string::npos;
}

inline std::vector<std::string> errors(const RunResult& r) { return r.grep("\"ev\":\"error\""); }

}  // namespace dusk::test::props
