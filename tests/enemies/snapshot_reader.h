#pragma once
// Reading poses and script fields back out of snapshot lines as numbers and
// values, for the tests of scripts that move and turn their objects.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>

#include "tests/support/harness.h"
#include "tests/support/snapshot_view.h"

namespace dusk::test {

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
    return fieldValue(fieldsOf(snap, obj, script), field);
}

inline void expectNear3(const std::array<double, 3>& got, const std::array<double, 3>& want, double tol = 1e-4) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << "axis " << i;
}

}  // namespace dusk::test
