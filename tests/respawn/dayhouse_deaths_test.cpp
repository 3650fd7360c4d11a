// The day house's deaths: the blade's and the saw's volumes put the player
// back in the lot behind the black screen and count, the third death brings
// an interstitial; the mannequins' volumes do the same without counting; the
// old grave's portal and the climb over the lot fence.

#include <gtest/gtest.h>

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

const std::vector<std::string> kHud = {"touchHud/joystick", "touchHud/look", "touchHud/jump", "touchHud/interact",
                                       "touchHud/run",      "touchHud/aim",  "touchHud/pause"};

TEST(DayHouseDeaths, TheSawPutsThePlayerBackBehindTheBlackScreenAndTheThirdDeathShowsAnInterstitial) {
    // The saw goes from (26, 0.5, 0) to z 6 and back every 4 s: stepping in
    // front of it as it sets off is a death; so it is three times, the HUD
    // back in between.
    RunResult r = runContent("DayHouse",
                             "@2 put player 26 0.9 0.3\n@2 snapshot\n@242 put player 26 0.9 0.3\n"
                             "@482 put player 26 0.9 0.3\n@482 snapshot\n@490 ad close\n",
                             {"--frames", "500"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> death = {active(2, "dayHouseBlack", true)};
    for (const std::string& h : kHud) death.push_back(active(2, h, false));
    death.push_back(active(152, "dayHouseBlack", false));
    for (const std::string& h : kHud) death.push_back(active(152, h, true));
    EXPECT_TRUE(r.inOrder(death)) << r.dump();
    const std::string first = snapshotAt(r, 2);
    expectNear3(poseOf(first, "player"), {25.5, 0.9, -3.5}, 0.02);
    EXPECT_EQ(fieldOf(first, "dayHouseAds", "FiveIntersitial", "countforDeath"), "1");
    // Only the third death brings the interstitial, at the next per-frame check, and
    // the count starts again.
    EXPECT_TRUE(r.has(active(242, "dayHouseBlack", true))) << r.dump();
    EXPECT_EQ(r.grep("\"msg\":\"ads shown\""), (std::vector<std::string>{f(482) + R"("ev":"log","msg":"ads shown"})"}));
    EXPECT_TRUE(r.inOrder({active(482, "dayHouseBlack", true), f(482) + R"("ev":"ads","op":"showInterstitial"})",
                           f(491) + R"("ev":"ads","event":"interstitialClosed"})",
                           f(491) + R"("ev":"ads","op":"loadInterstitial"})"}))
        << r.dump();
    EXPECT_EQ(fieldOf(snapshotAt(r, 482), "dayHouseAds", "FiveIntersitial", "countforDeath"), "0");
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    EXPECT_EQ(checkTrace(r.trace), std::vector<std::string>{});
}

TEST(DayHouseDeaths, AMannequinsTouchSendsThePlayerToTheHallWithoutCounting) {
    RunResult r = runContent("DayHouse", "@2 put player -2 0.9 9\n@2 snapshot\n", {"--frames", "130"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.inOrder({active(2, "dayHouseBlack", true), active(2, "touchHud/joystick", false),
                           active(122, "dayHouseBlack", false), active(122, "touchHud/pause", true)}))
        << r.dump();
    expectNear3(poseOf(snapshotAt(r, 2), "player"), {0, 0.9, -1}, 0.02);
    EXPECT_EQ(fieldOf(snapshotAt(r, 2), "dayHouseAds", "FiveIntersitial", "countforDeath"), "0");
}

TEST(DayHouseDeaths, TheOldGravesPortalOpensWithTheShovelAndTakesThePlayerToTheGraveOnce) {
    RunResult r = runContent("DayHouse",
                             "@2 call shedShovelVolume Shovel PickShovel\n@4 put player 19 0.9 3\n@4 snapshot\n"
                             "@6 put player 19 0.9 3\n@6 snapshot\n",
                             {"--frames", "8"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.inOrder({active(2, "oldGravePortal", true), active(4, "oldGravePortal", false)})) << r.dump();
    expectNear3(poseOf(snapshotAt(r, 4), "player"), {16, 0.9, 3.6}, 0.02);
    expectNear3(poseOf(snapshotAt(r, 6), "player"), {19, 0.9, 3}, 0.05);  // closed behind the player
}

TEST(DayHouseDeaths, TheClimbTakesThePlayerBackOverTheLotFenceBehindAShortBlackScreen) {
    RunResult r = runContent("DayHouse", "@2 put player 25 0.9 8\n@4 click lotClimbBtn\n@4 snapshot\n",
                             {"--frames", "130"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.inOrder({active(2, "lotClimbBtn", true), active(4, "dayHouseBlack", true),
                           active(124, "dayHouseBlack", false)}))
        << r.dump();
    const std::string snap = snapshotAt(r, 4);
    expectNear3(poseOf(snap, "player"), {22.6, 0.9, 8}, 0.02);
    expectNear3(poseOf(snap, "player", "rot"), {0, 270, 0});
    EXPECT_TRUE(r.grep("\"obj\":\"touchHud/joystick\"").empty()) << r.dump();  // the HUD stays
}

}  // namespace
}  // namespace dusk::test
