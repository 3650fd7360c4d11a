// run's command line: what it refuses before the first frame, and how.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace dusk::test {
namespace {

TEST(AppRunArguments, FrameTimeIsMoreThanZeroAndAtMostOneSecond) {
    struct Case {
        const char* dt;
        int status;
    };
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

TEST(AppRunArguments, ControlBytesFromTheDataAreEscapedOnStandardError) {
    SceneFixture fx;
    // A key with BEL, ESC, NUL and a newline in it, and an id with a tab.
    fx.addScene("Odd", R"({ "format": 1, "name": "Odd", "objects": [ { "id": "a\tb", "x\u0007\u001b[2J\u0000\ny": 1 } ] })");
    fx.addScene("Fine", R"({ "format": 1, "name": "Fine", "objects": [ { "id": "a" } ] })");
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string escaped;
    };
    const Case cases[] = {
        {{"check", fx.dir() + "/scenes/Odd.json"}, "", R"(unknown key "x\u0007\u001b[2J\u0000\ny")"},
        {{"run", "Odd", "--content", fx.dir()}, "", R"(unknown key "x\u0007\u001b[2J\u0000\ny")"},
        {{"run", "Fine", "--content", fx.dir(), "--input", "-"}, "@0 \x1b[31mred\x07\n",
         R"(:1: unknown command "\u001b[31mred\u0007")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        RunResult r = runCli(c.args, c.input);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.escaped), std::string::npos) << r.err;
        for (char bad : {'\x07', '\x1b', '\0', '\t'}) EXPECT_EQ(r.err.find(bad), std::string::npos) << r.err;
        // One message a line: the newline in the key is no line break.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
}  // namespace dusk::test
