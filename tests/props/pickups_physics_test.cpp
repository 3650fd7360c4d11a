// The pick-up and lock volumes react to any collider: here a small kinematic
// probe, not the player, is put into and out of each volume. The grave digs
// as soon as anything is inside its volume, also when the volume is switched
// on around something already there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/props/locks_trace.h"
#include "tests/support/harness.h"

namespace dusk::test {
namespace {

using props::active;
using props::frameLines;

// Builds a 2 unit wide trigger box centred at x, with the given script on the same object. The
// text ends in a comma, which the caller must follow with another object or remove.
std::string volume(const std::string& id, int x, const std::string& script, const std::string& fields,
                   bool shown = true) {
    return R"({ "id": ")" + id + R"(", "active": )" + (shown ? "true" : "false") + R"(, "position": [)" +
           std::to_string(x) + R"(, 0, 0], "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "trigger": true },
             { "script": ")" + script + R"(", "fields": { )" + fields + " } } ] },";
}

// The probe waits at y = -50, far below the volumes. The buttons start hidden, so showing one
// writes a line.
std::string scene() {
    std::string objects = R"(
      { "id": "probe", "position": [0, -50, 0], "components": [ { "type": "SphereCollider", "radius": 0.25 },
        { "type": "Rigidbody", "kinematic": true } ] },
      { "id": "b_key", "active": false }, { "id": "b_crowbar", "active": false }, { "id": "b_shovel", "active": false },
      { "id": "b_lock", "active": false }, { "id": "b_planks", "active": false },
      { "id": "s_fps" }, { "id": "grave_shut" }, { "id": "key_vol", "active": false }, { "id": "key_lying", "active": false },)";
    // Volumes stand 10 apart and reach 1 to each side, so the probe, with its radius of 0.25, can
    // be inside only one at a time.
    objects += volume("v_key", 0, "Key", R"("Button_Key": "b_key")");
    objects += volume("v_crowbar", 10, "Crowbar", R"("Button_Crowbar": "b_crowbar")");
    // The shovel's script holds the grave's volume, so taking the shovel can switch it on.
    objects += volume("v_shovel", 20, "Shovel", R"("Button_Shovel": "b_shovel", "ShovelTrigger": "v_grave")");
    objects += volume("v_lock", 30, "KeyTrigger", R"("OpenButton": "b_lock")");
    objects += volume("v_planks", 40, "CrowbarTrigger", R"("OpenButton": "b_planks")");
    objects += volume("v_grave", 50, "GraveTrigger",
                      R"("Trigger": "v_grave", "Shovel_FPS": "s_fps", "Grave": "grave_shut", "Trigger_Key": "key_vol",
                         "Key": "key_lying")",
                      false);
    // Removes the comma that volume leaves after the last object; this relies on a volume being
    // the final piece added.
    objects.pop_back();
    return R"({ "format": 1, "name": "Volumes", "objects": [ )" + objects + " ] }";
}

// The single scene is shared, and each run has 6 frames, 0 to 5, which leaves one after the probe
// has left in frame 4.
class PropsLocksPhysicsPickups : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fx_ = new SceneFixture;
        fx_->addScene("Volumes", scene());
    }
    static void TearDownTestSuite() {
        delete fx_;
        fx_ = nullptr;
    }
    static RunResult run(const std::string& input) { return fx_->run("Volumes", input, {"--frames", "6"}); }
    static SceneFixture* fx_;
};
SceneFixture* PropsLocksPhysicsPickups::fx_ = nullptr;

TEST_F(PropsLocksPhysicsPickups, AnyColliderShowsTheButtonOnEnteringAndHidesItOnLeaving) {
    struct Case {
        int x;
        const char* button;
    };
    // The x values repeat the positions given in scene, so both must change together.
    for (const Case& c : std::vector<Case>{{0, "b_key"}, {10, "b_crowbar"}, {20, "b_shovel"}, {30, "b_lock"},
                                           {40, "b_planks"}}) {
        SCOPED_TRACE(c.button);
        // The probe enters in frame 2, stays through frame 3 and leaves in frame 4. The silent
        // middle frame shows that staying inside does not report the button again.
        RunResult r = run("@2 put probe " + std::to_string(c.x) + " 0 0\n@4 put probe 0 -50 0\n");
        ASSERT_EQ(r.status, 0) << r.err;
        // Being the frame's only line, it also shows that no other volume reacted.
        EXPECT_EQ(frameLines(r, 2), std::vector<std::string>{active(2, c.button, true)}) << r.dump();
        EXPECT_TRUE(frameLines(r, 3).empty()) << r.dump();
        EXPECT_EQ(frameLines(r, 4), std::vector<std::string>{active(4, c.button, false)}) << r.dump();
    }
}

TEST_F(PropsLocksPhysicsPickups, TheGraveDigsAtOnceWhenItsVolumeComesOnAroundSomething) {
    // The probe is in place two frames before the take switches the volume on, so no movement into
    // it can set off the dig.
    RunResult r = run("@1 put probe 50 0 0\n@3 call v_shovel Shovel PickShovel\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // With the probe already at the grave, an empty frame 2 shows that a hidden volume does not
    // react.
    EXPECT_TRUE(frameLines(r, 2).empty()) << r.dump();
    const std::vector<std::string> f3 = frameLines(r, 3);
    const std::vector<std::string> dig = {active(3, "v_grave", false), active(3, "s_fps", false),
                                          active(3, "grave_shut", false), active(3, "key_vol", true),
                                          active(3, "key_lying", true)};
    // The take shows the grave's volume (and writes its hint); the dig follows
    // after the frame's physics step.
    ASSERT_GE(f3.size(), dig.size()) << r.dump();
    // Compares only the last five lines of the frame, as the take writes its own lines first. The
    // size check above keeps the start iterator from running off the front of the vector.
    EXPECT_EQ(std::vector<std::string>(f3.end() - static_cast<long>(dig.size()), f3.end()), dig) << r.dump();
    // The tail does not cover the take itself, so this checks that the volume came on and the hint
    // was written before the dig hid the volume again.
    EXPECT_TRUE(r.inOrder({active(3, "v_grave", true), R"({"f":3,"ev":"log","msg":"YOU CAN DIG THE BACKYARD!"})",
                           active(3, "v_grave", false)}))
        << r.dump();
}

}  // namespace
}  // namespace dusk::test
