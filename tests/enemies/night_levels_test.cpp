// The two levels with the enemy, played by their input scripts (demo/): the
// night house, where Winston patrols, chases by distance and gives up, and a
// watcher in the wing chases only what he sees; and the second story level,
// where the player shoots Winston down for the C4 and the code.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/enemies/snapshot_reader.h"
#include "tests/support/harness.h"
#include "tests/support/trace_check.h"

namespace dusk::test {
namespace {

std::string demo(const std::string& name) {
    std::ifstream in(std::string(DUSK_SOURCE_DIR) + "/demo/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int frameOf(const std::string& line) { return std::stoi(line.substr(5, line.find(',') - 5)); }

// The first line holding `fragment`, or "".
std::string first(const RunResult& r, const std::string& fragment) {
    const auto lines = r.grep(fragment);
    return lines.empty() ? "" : lines.front();
}

std::string snapshots(int to, int every) {
    std::string in;
    for (int f = 0; f <= to; f += every) in += "@" + std::to_string(f) + " snapshot\n";
    return in;
}

TEST(ContentNightHouse, WinstonPausesChasesByDistanceAndGivesUpTheWatcherChasesOnlyWhatHeSees) {
    const std::string input = demo("night_house_walk.txt") + snapshots(700, 30);
    RunResult r = runContent("NightHouse", input, {"--frames", "701"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    EXPECT_EQ(checkTrace(r.trace), std::vector<std::string>{});

    // Winston stands at his first waypoint, pausing, while the player walks past him.
    const std::string leaves = R"("ev":"nav","obj":"winston","dest":[-1,0,3])";
    ASSERT_FALSE(first(r, leaves).empty()) << r.dump();
    const int left = frameOf(first(r, leaves));
    for (int f = 30; f < left; f += 30) {
        SCOPED_TRACE(f);
        expectNear3(poseOf(snapshotAt(r, f), "winston"), {-6, 0, -3}, 0);
        EXPECT_EQ(fieldOf(snapshotAt(r, f), "winston", "Patrol", "isWaiting"), "true");
    }
    EXPECT_GT(poseOf(snapshotAt(r, 180), "player")[2], -3) << "walked past him";

    // His round brings him close: he chases at 4, then gives up and goes back to it.
    const std::string chase = first(r, R"("ev":"anim","obj":"winston","param":"Following","value":true)");
    const std::string giveUp = first(r, R"("ev":"anim","obj":"winston","param":"Following","value":false)");
    ASSERT_FALSE(chase.empty()) << r.dump();
    ASSERT_FALSE(giveUp.empty()) << r.dump();
    const int c = frameOf(chase), g = frameOf(giveUp);
    EXPECT_GT(c, left);
    EXPECT_GT(g, c + 10);
    const std::string at = "{\"f\":" + std::to_string(g);
    EXPECT_TRUE(r.inOrder({at + R"(,"ev":"nav","obj":"winston","speed":2})", at + "," + leaves + "}", giveUp})) << r.dump();
    EXPECT_TRUE(r.has("{\"f\":" + std::to_string(c) + R"(,"ev":"nav","obj":"winston","speed":4})"));

    // His walk goes round the table, never through it, feet on the floor.
    for (int f = 0; f <= 700; f += 30) {
        SCOPED_TRACE(f);
        const auto p = poseOf(snapshotAt(r, f), "winston");
        EXPECT_EQ(p[1], 0);
        EXPECT_FALSE(p[0] > -5.2 && p[0] < -2.8 && p[2] > -0.7 && p[2] < 0.7) << "inside the table";
    }
    // Back on his round he reaches the next waypoint exactly and pauses there.
    bool reached = false;
    for (int f = (g / 30 + 1) * 30; f <= 700 && !reached; f += 30)
        reached = poseOf(snapshotAt(r, f), "winston") == std::array<double, 3>{-1, 0, 3};
    EXPECT_TRUE(reached);

    // The watcher in the wing: the player waits behind the screen, inside his
    // cone once he turns back, and is not seen; stepping out, he is.
    const std::string seen = first(r, R"("ev":"log","msg":"deneme")");
    ASSERT_FALSE(seen.empty()) << r.dump();
    EXPECT_GE(frameOf(seen), 600);
    EXPECT_TRUE(r.inOrder({seen, R"({"f":)" + std::to_string(frameOf(seen)) + R"(,"ev":"nav","obj":"winston3","speed":3})",
                           R"({"f":)" + std::to_string(frameOf(seen)) +
                               R"(,"ev":"anim","obj":"winston3","param":"Following","value":true})"}))
        << r.dump();
}

TEST(ContentNightHouse, WalkingIntoWinstonKillsAndPutsBothBackAtTheirSpawns) {
    // Walking his round, he is met head on: the player goes back to the
    // start, he to his spawn, and a death is counted.
    RunResult walk = runContent("NightHouse", "@300 snapshot\n", {"--frames", "301"});
    const auto at = poseOf(snapshotAt(walk, 300), "winston");
    ASSERT_GT(at[0], -5.5) << "on his round by then";
    std::ostringstream put;
    put << "@301 put player " << at[0] << " 0.9 " << at[2] << "\n@306 snapshot\n";
    RunResult r = runContent("NightHouse", put.str(), {"--frames", "307"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    const std::string s = snapshotAt(r, 306);
    expectNear3(poseOf(s, "player"), {2, 0.9, -8.5}, 0.01);
    expectNear3(poseOf(s, "winston"), {-6, 0, -3}, 0.25);
    EXPECT_EQ(fieldOf(s, "nightAds", "FiveIntersitial", "countforDeath"), "1");
}

TEST(ContentStory2, TheRifleOrThePistolShootsWinstonDownAndTheRewardAppears) {
    for (const char* script : {"story2_shootout.txt", "story2_pistol.txt"}) {
        SCOPED_TRACE(script);
        const bool rifle = std::string(script) == "story2_shootout.txt";
        RunResult r = runContent("Story2", demo(script) + "@330 snapshot\n", {"--frames", "331"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
        EXPECT_EQ(checkTrace(r.trace), std::vector<std::string>{});
        EXPECT_TRUE(r.has(R"({"f":0,"ev":"text","obj":"healthLabel","value":"Winston Health: 100"})"));
        if (rifle) {
            EXPECT_TRUE(r.inOrder({R"({"f":2,"ev":"active","obj":"droppedRifle","value":false})",
                                   R"({"f":2,"ev":"active","obj":"touchHud/shoot","value":true})",
                                   R"({"f":2,"ev":"active","obj":"healthLabel","value":true})"}))
                << r.dump();
        } else {
            // The volume offers the button as the player steps in; taken, the button is gone.
            EXPECT_TRUE(r.inOrder({R"({"f":11,"ev":"active","obj":"pickPistol","value":true})",
                                   R"({"f":20,"ev":"active","obj":"handPistol","value":true})",
                                   R"({"f":20,"ev":"active","obj":"touchHud/shoot","value":true})",
                                   R"({"f":20,"ev":"destroy","obj":"pickPistol"})"}))
                << r.dump();
        }
        const std::string gone = first(r, R"("ev":"destroy","obj":"winston")");
        ASSERT_FALSE(gone.empty()) << r.dump();
        const std::string f = "{\"f\":" + std::to_string(frameOf(gone));
        EXPECT_TRUE(r.inOrder({f + R"(,"ev":"active","obj":"c4","value":true})",
                               f + R"(,"ev":"active","obj":"code","value":true})", gone}))
            << r.dump();
        if (rifle) {
            EXPECT_TRUE(r.has(f + R"(,"ev":"active","obj":"healthLabel","value":false})"));
        }
        const std::string s = snapshotAt(r, 330);
        EXPECT_TRUE(objectIn(s, "winston").empty());
        EXPECT_NE(objectIn(s, "c4").find("\"active\":true"), std::string::npos);
    }
}

}  // namespace
}  // namespace dusk::test
