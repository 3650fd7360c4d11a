#pragma once
// Reading poses and script fields back out of snapshot lines, for the tests
// of scripts that move and turn their objects.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>

#include "tests/support/harness.h"

namespace dusk::test {

/// The snapshot line of frame f, or "".
inline std::string snapshotAt(const RunResult& r, int f) {
    const std::string head = "{\"f\":" + std::to_string(f) + ",\"ev\":\"snapshot\"";
    for (const std::string& l : r.trace)
        if (l.rfind(head, 0) == 0) return l;
    return {};
}

/// `key` ("pos" or "rot") of object `id` in a snapshot line; NaN when absent.
inline std::array<double, 3> poseOf(const std::string& snap, const std::string& id, const std::string& key = "pos") {
    const std::regex re("\\{\"id\":\"" + id + "\",\"active\":[a-z]+,\"layer\":[0-9]+,\"parent\":[^,]+," +
                        "\"pos\":\\[([^\\]]*)\\],\"rot\":\\[([^\\]]*)\\]\\}");
    std::smatch m;
    if (!std::regex_search(snap, m, re)) return {NAN, NAN, NAN};
    const std::string v = m[key == "pos" ? 1 : 2].str();
    std::array<double, 3> out{};
    const char* p = v.c_str();
    for (double& d : out) {
        char* end = nullptr;
        d = std::strtod(p, &end);
        p = *end == ',' ? end + 1 : end;
    }
    return out;
}

/// The raw JSON value of script field `field` of the first `script` on `obj`.
inline std::string fieldOf(const std::string& snap, const std::string& obj, const std::string& script,
                           const std::string& field) {
    const std::string head = "{\"obj\":\"" + obj + "\",\"script\":\"" + script + "\"";
    const size_t at = snap.find(head);
    if (at == std::string::npos) return {};
    const size_t end = snap.find("}}", at);
    const std::string key = "\"" + field + "\":";
    const size_t k = snap.find(key, at);
    if (k == std::string::npos || k > end) return {};
    size_t v = k + key.size();
    size_t stop = v;
    int depth = 0;
    for (; stop < snap.size(); ++stop) {
        const char c = snap[stop];
        if (c == '[') ++depth;
        if (c == ']') --depth;
        if (depth == 0 && (c == ',' || c == '}')) break;
    }
    return snap.substr(v, stop - v);
}

inline void expectNear3(const std::array<double, 3>& got, const std::array<double, 3>& want, double tol = 1e-4) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << "axis " << i;
}

}  // namespace dusk::test
