// The first parkour course played from its start to its exit by the demo's
// input script: two checkpoints taken, three keys picked up, a fall that lands
// at the second checkpoint, and the gate back to the main menu.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/enemies/snapshot_reader.h"
#include "tests/support/harness.h"
#include "tests/support/snapshot_view.h"
#include "tests/support/trace_check.h"

namespace dusk::test {
namespace {

std::string f(int frame) { return "{\"f\":" + std::to_string(frame) + ","; }
std::string active(int frame, const std::string& obj, bool v) {
    return f(frame) + "\"ev\":\"active\",\"obj\":\"" + obj + "\",\"value\":" + (v ? "true" : "false") + "}";
}

std::string demo() {
    std::ifstream in(std::string(DUSK_SOURCE_DIR) + "/demo/parkour_course.txt");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ParkourCourse, PlayedFromStartThroughTwoCheckpointsAndAFallToTheExit) {
    const std::string input = demo();
    ASSERT_FALSE(input.empty());
    // Where the player stands: just before the fall lands, at it, and at the gate.
    RunResult r = runContent("Parkour1", input + "@459 snapshot\n@936 snapshot\n@937 snapshot\n@1139 snapshot\n",
                             {"--frames", "1180"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    EXPECT_EQ(checkTrace(r.trace), std::vector<std::string>{});

    // Checkpoint 1 asks and is taken: the start's death volumes give way to its own.
    EXPECT_TRUE(r.inOrder({active(445, "touchHud/joystick", false), active(445, "cp1Panel", true),
                           active(460, "killSet1", false), active(460, "killSet2", true), active(460, "cp1", false),
                           active(460, "cp1Panel", false), active(460, "touchHud/joystick", true),
                           active(781, "cp2Panel", true), active(800, "killSet2", false), active(800, "killSet3", true),
                           active(800, "cp2", false)}))
        << r.dump();
    // No hazard caught the player before the fall: nothing was counted.
    EXPECT_EQ(fieldOf(snapshotAt(r, 459), "adsManager", "FiveIntersitial", "countforDeath"), "0");
    EXPECT_EQ(fieldOf(snapshotAt(r, 936), "adsManager", "FiveIntersitial", "countforDeath"), "0");
    EXPECT_LT(poseOf(snapshotAt(r, 936), "player")[1], -8.0);  // falling past the course

    // The fall ends at checkpoint 2, the highest flag, and counts the start
    // point and both flags.
    const std::string landed = snapshotAt(r, 937);
    expectNear3(poseOf(landed, "player"), {0, 0.95, 38}, 0.01);
    EXPECT_EQ(fieldOf(landed, "adsManager", "FiveIntersitial", "countforDeath"), "3");
    EXPECT_EQ(fieldOf(landed, "cp1", "CheckPoint", "bool1"), "true");
    EXPECT_EQ(fieldOf(landed, "cp2", "CheckPoint", "bool2"), "true");

    // A key on each platform, picked up on the way, stored at once and shown on the HUD.
    EXPECT_TRUE(r.inOrder({f(233) + R"("ev":"store","key":"keysAmount","value":1})",
                           f(233) + R"("ev":"text","obj":"touchHud/keys","value":"1"})",
                           f(233) + R"("ev":"destroy","obj":"keyPickup1"})",
                           f(713) + R"("ev":"store","key":"keysAmount","value":2})",
                           f(1073) + R"("ev":"store","key":"keysAmount","value":3})"}))
        << r.dump();

    // At the gate, which offers the way out, and through the loading panel to the menu.
    EXPECT_GT(poseOf(snapshotAt(r, 1139), "player")[2], 47.0);
    EXPECT_TRUE(r.inOrder({active(1131, "btn_exit", true), active(1140, "load_menu", true),
                           active(1140, "parkourUi", false),
                           f(1170) + R"("ev":"scene","op":"load","name":"MainMenu","async":true})",
                           f(1172) + R"("ev":"scene","op":"loaded","name":"MainMenu","async":true})",
                           // whose counter shows the keys the course paid.
                           f(1173) + R"("ev":"text","obj":"keyCounter","value":"3"})"}))
        << r.dump();
}

TEST(ParkourCourse, AHazardSendsThePlayerBackToTheLastCheckpointTaken) {
    // Walk into the shuttling mannequin before any checkpoint: back to the start.
    RunResult r = runContent("Parkour1", "@1 move 0 1\n@160 key Space\n@294 snapshot\n@300 snapshot\n",
                             {"--frames", "301"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GT(poseOf(snapshotAt(r, 294), "player")[2], 14.0);
    EXPECT_LT(poseOf(snapshotAt(r, 300), "player")[2], 1.0);
    EXPECT_EQ(fieldOf(snapshotAt(r, 300), "adsManager", "FiveIntersitial", "countforDeath"), "1");
}

}  // namespace
}  // namespace dusk::test
