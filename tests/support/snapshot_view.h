#pragma once
// Reading one object or one script out of a snapshot line, as the exact JSON
// text the trace writes for it, so tests compare whole records.

#include <string>

#include "tests/support/harness.h"

namespace dusk::test {

/// The snapshot line of frame f, or "".
inline std::string snapshotAt(const RunResult& r, int f) {
    const std::string head = "{\"f\":" + std::to_string(f) + ",\"ev\":\"snapshot\"";
    for (const std::string& l : r.trace)
        if (l.rfind(head, 0) == 0) return l;
    return "";
}

/// An object's record ({"id":...,"rot":[...]}), or "" when absent.
inline std::string objectIn(const std::string& snap, const std::string& id) {
    const size_t at = snap.find("{\"id\":\"" + id + "\",");
    if (at == std::string::npos) return "";
    return snap.substr(at, snap.find('}', at) - at + 1);
}

/// The `fields` object of the first `script` on `obj`, or "". Fields hold no
/// nested objects, so the record ends at the first closing brace.
inline std::string fieldsOf(const std::string& snap, const std::string& obj, const std::string& script) {
    const size_t at = snap.find("{\"obj\":\"" + obj + "\",\"script\":\"" + script + "\"");
    if (at == std::string::npos) return "";
    const size_t open = snap.find("\"fields\":{", at);
    if (open == std::string::npos) return "";
    const size_t from = open + 9;
    return snap.substr(from, snap.find('}', from) - from + 1);
}

/// One field's JSON value inside a `fields` object, or "".
inline std::string fieldValue(const std::string& fields, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const size_t at = fields.find(key);
    if (at == std::string::npos) return "";
    const size_t from = at + key.size();
    size_t end = from;
    int depth = 0;
    for (; end < fields.size(); ++end) {
        const char c = fields[end];
        if (c == '[') ++depth;
        if (c == ']') --depth;
        if (depth == 0 && (c == ',' || c == '}')) break;
    }
    return fields.substr(from, end - from);
}

}  // namespace dusk::test
