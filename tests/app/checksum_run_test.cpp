// `run --checksum`: a line a frame that repeats with the run, and
// tools/checksum_diff.py naming the first frame where two runs part.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "app/cli.h"
#include "tests/support/harness.h"

namespace dusk::test {
namespace {

struct Diff {
    // Stays -1 when the tool could not be started or did not exit normally.
    int status = -1;
    std::string out;
};

Diff checksumDiff(const std::string& a, const std::string& b) {
    // DUSK_SOURCE_DIR must be a string literal, since it is joined to its neighbours at compile
    // time. Error output is folded into out so that a failed check can print it.
    const std::string cmd = "python3 " DUSK_SOURCE_DIR "/tools/checksum_diff.py " + a + " " + b + " 2>&1";
    Diff d;
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return d;
    std::array<char, 256> buf;
    while (std::fgets(buf.data(), buf.size(), p)) d.out += buf.data();
    const int w = pclose(p);
    // pclose returns a wait status, not the exit code: an exit code of 1 usually arrives as 256,
    // so it has to be unpacked.
    d.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    return d;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AppChecksum, ARunRepeatsItsChecksumsAndTheToolNamesWhereTwoPart) {
    SceneFixture fx;
    // A box falling towards a floor gives the checksums something that changes from frame to
    // frame.
    fx.addScene("Fall", R"({ "format": 1, "name": "Fall", "objects": [
      { "id": "floor", "position": [0, -0.5, 0], "scale": [10, 1, 10], "components": [ { "type": "BoxCollider" } ] },
      { "id": "box", "position": [0, 2, 0], "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider" } ] } ] })");
    const std::string a = fx.dir() + "/a.sum", b = fx.dir() + "/b.sum", c = fx.dir() + "/c.sum";
    ASSERT_EQ(fx.run("Fall", "", {"--frames", "30", "--checksum", a}).status, 0);
    ASSERT_EQ(fx.run("Fall", "", {"--frames", "30", "--checksum", b}).status, 0);
    // The box is moved at frame 12, so frames 0 to 11 should still match the first run.
    ASSERT_EQ(fx.run("Fall", "@12 put box 0 2.5 0\n", {"--frames", "30", "--checksum", c}).status, 0);

    const std::string sums = slurp(a);
    ASSERT_EQ(std::count(sums.begin(), sums.end(), '\n'), 30) << sums;
    // Searching with rfind from position 0 tests only the start of the text, so this checks that
    // numbering begins at 0.
    EXPECT_EQ(sums.rfind("0 ", 0), 0u) << sums;
    // The leading newline ties the match to a line start; 30 frames numbered from 0 end at 29.
    EXPECT_NE(sums.find("\n29 "), std::string::npos) << sums;

    Diff same = checksumDiff(a, b);
    EXPECT_EQ(same.status, 0) << same.out;
    EXPECT_EQ(same.out, "same: 30 frames\n");
    Diff moved = checksumDiff(a, c);
    EXPECT_EQ(moved.status, 1) << moved.out;
    // Only the start is compared, which leaves the tool free to print details after it.
    EXPECT_EQ(moved.out.rfind("first difference at frame 12\n", 0), 0u) << moved.out;

    // A shorter run differs where it ends.
    ASSERT_EQ(fx.run("Fall", "", {"--frames", "20", "--checksum", c}).status, 0);
    // File c now holds frames 0 to 19, so frame 20 is the first that only a has.
    Diff shorter = checksumDiff(a, c);
    EXPECT_EQ(shorter.status, 1);
    EXPECT_EQ(shorter.out.rfind("first difference at frame 20\n", 0), 0u) << shorter.out;

    // The trace and the checksums cannot both take standard output.
    std::ostringstream err;
    // Called in-process so that the message lands in err; status 2 means the option pair was
    // refused.
    EXPECT_EQ(app::runCommandLine({"run", "Fall", "--content", fx.dir(), "--trace", "-", "--checksum", "-"}, err), 2);
    EXPECT_NE(err.str().find("cannot both use standard output"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace dusk::test
