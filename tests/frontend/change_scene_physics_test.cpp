// The direct scene changes with real physics: the player walking into the
// volume, and a box falling into it, both load the named scene at once.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/harness.h"

namespace dusk::test {
namespace {

struct Case {
    const char* script;
    const char* field;
    const char* input;  // what brings something into the volume
    bool boxFalls;      // the box hangs still (kinematic) unless it is the one to enter
};

class FrontendChangeScenePhysics : public ::testing::TestWithParam<Case> {};

TEST_P(FrontendChangeScenePhysics, AnythingEnteringLoadsTheSceneAtOnce) {
    const Case c = GetParam();
    SceneFixture fx;
    std::string scene = R"({ "format": 1, "name": "Here", "objects": [
      { "id": "floor", "position": [0, -0.5, 0], "scale": [40, 1, 40], "components": [ { "type": "BoxCollider" } ] },
      { "id": "player", "tag": "Player", "position": [0, 0.95, 0],
        "components": [ { "type": "CharacterBody" }, { "type": "FirstPersonController" } ],
        "children": [ { "id": "cam", "position": [0, 0.7, 0], "components": [ { "type": "Camera" } ] } ] },
      { "id": "box", "position": [-6, 6, 4],
        "components": [ { "type": "Rigidbody", "kinematic": KINEMATIC }, { "type": "BoxCollider", "size": [0.4, 0.4, 0.4] } ] },
      { "id": "volume", "position": [0, 1, 4],
        "components": [ { "type": "BoxCollider", "size": [20, 2, 1], "trigger": true },
                        { "script": "SCRIPT", "fields": { "FIELD": "There" } } ] } ] })";
    auto fill = [&](const std::string& key, const std::string& value) { scene.replace(scene.find(key), key.size(), value); };
    fill("KINEMATIC", c.boxFalls ? "false" : "true");
    fill("SCRIPT", c.script);
    fill("FIELD", c.field);
    fx.addScene("Here", scene);
    fx.addScene("There", R"({ "format": 1, "name": "There", "objects": [ { "id": "arrived" } ] })");
    RunResult r = fx.run("Here", c.input, {"--frames", "120"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto loads = r.grep(R"("ev":"scene","op":"load","name":"There","async":false)");
    ASSERT_EQ(loads.size(), 1u) << r.dump();
    // Loaded in the very frame whose physics step found the enter.
    const std::string frame = loads[0].substr(0, loads[0].find(',') + 1);
    EXPECT_TRUE(r.has(frame + R"("ev":"scene","op":"loaded","name":"There","async":false})")) << r.dump();
    // Not at once: the walk (about 3 m at 3 m/s) or the fall (about 4 m) takes time.
    EXPECT_GT(std::atoi(loads[0].c_str() + 5), 40) << r.dump();
}

INSTANTIATE_TEST_SUITE_P(
    EnteredBy, FrontendChangeScenePhysics,
    ::testing::Values(
        // The player walks forward (+z) into the volume 4 units ahead.
        Case{"ChangeScene", "NightScene", "@2 move 0 1\n", false},
        Case{"ChangeScene1", "DayScene", "@2 move 0 1\n", false},
        // A box above the volume falls into it; nothing checks what entered.
        Case{"ChangeScene", "NightScene", "", true},
        Case{"ChangeScene1", "DayScene", "", true}));

}  // namespace
}  // namespace dusk::test
