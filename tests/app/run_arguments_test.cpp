// run's command line: what it refuses before the first frame, and how.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace dusk::test {
namespace {

// Runs a one-object scene for three frames with each --dt text and compares the exit status: 0 for
// accepted values, 2 for refused ones, which must also name the option on stderr and leave the
// trace empty.
TEST(AppRunArguments, FrameTimeIsMoreThanZeroAndAtMostOneSecond) {
    struct Case {
        const char* dt;
        int status;
    };
    // 1 is the inclusive upper bound and 0 lies just outside; nan compares false with every
    // number, so two plain rejections would let it through.
    const Case cases[] = {{"1", 0},    {"0.5", 0}, {"2", 2},   {"1000", 2}, {"1e300", 2},
                          {"0", 2},    {"-1", 2},  {"nan", 2}, {"inf", 2},  {"x", 2}};
    SceneFixture fx;
    fx.addScene("Tiny", R"({ "format": 1, "name": "Tiny", "objects": [ { "id": "a" } ] })");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        RunResult r = fx.run("Tiny", "", {"--frames", "3", "--dt", c.dt});
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 0) continue;
        EXPECT_NE(r.err.find("duskhouse run: bad value for --dt (seconds a frame: more than 0, at most 1)"),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(r.trace.empty());
    }
}

}  // namespace
}  // namespace dusk::test
