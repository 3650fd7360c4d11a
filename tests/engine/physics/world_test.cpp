// The world as a whole: the same run twice gives the same snapshots; a scene
// switch builds a new world; hinges turn by their motor and report the angle.

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace dusk::test {
namespace {

// A pile of boxes and spheres dropped onto a floor, with a spinning wheel.
std::string pile() {
    std::string s = R"({ "id": "floor", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [ { "type": "BoxCollider" } ] })";
    for (int i = 0; i < 24; ++i) {
        const bool ball = i % 4 == 3;
        s += R"(, { "id": "b)" + std::to_string(i) + R"(", "position": [)" + std::to_string((i % 3) * 0.7 - 0.7) + ", " +
             std::to_string(1 + i * 0.6) + ", " + std::to_string((i % 2) * 0.3) + R"(], "rotation": [0, )" +
             std::to_string(i * 17) + R"(, 0], "components": [ { "type": "Rigidbody" }, )" +
             (ball ? R"({ "type": "SphereCollider" })" : R"({ "type": "BoxCollider" })") + " ] }";
    }
    s += R"(, { "id": "wheel", "position": [5, 1, 0], "components": [ { "type": "Rigidbody", "gravity": false },
        { "type": "BoxCollider", "size": [2, 0.2, 0.2] },
        { "type": "HingeJoint", "axis": [0, 1, 0], "useMotor": true, "motor": { "targetVelocity": 90, "force": 50 } } ] })";
    return s;
}

std::vector<std::string> snapshots(int frames) {
    PhysicsFixture fx;
    fx.open(pile());
    std::vector<std::string> out;
    fx.run(frames, [&](int64_t f) {
        if (f % 50 == 49) fx.engine->requestSnapshot();
    });
    for (const std::string& l : fx.trace.lines())
        if (l.find("\"snapshot\"") != std::string::npos) out.push_back(l);
    return out;
}

TEST(PhysicsWorld, SameRunSameSnapshots) {
    auto a = snapshots(300), b = snapshots(300);
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a, b);
    // Something really moved: the top box is no longer where it began.
    EXPECT_EQ(a.front().find(R"("id":"b23","active":true,"layer":0,"parent":null,"pos":[0.7,14.8,0.3])"), std::string::npos);
}

TEST(PhysicsWorld, HingeMotorTurnsItPositiveAboutItsAxis) {
    PhysicsFixture fx;
    fx.open(pile());
    fx.enter();
    auto hinge = GameObject(fx.engine->handleOf(fx.obj("wheel"))).getComponent<HingeJoint>();
    EXPECT_EQ(hinge.angle(), 0.0f);
    fx.run(60);  // 50 steps: one second at 90 degrees a second
    EXPECT_NEAR(hinge.angle(), 90.0f, 1.0f);
    // The object turns the same way, about +y.
    EXPECT_NEAR(fx.engine->worldRotation(fx.obj("wheel")).toEuler().y, 90.0f, 1.0f);
    hinge.setMotor({-45, 50, false});
    fx.run(120);
    EXPECT_NEAR(hinge.angle(), 0.0f, 1.0f);
    EXPECT_EQ(hinge.motor(), (JointMotor{-45, 50, false}));
}

TEST(PhysicsWorld, FreeSpinNeverBrakesAFasterSpin) {
    for (bool freeSpin : {false, true}) {
        SCOPED_TRACE(freeSpin ? "free spin" : "braked");
        PhysicsFixture fx;
        fx.open(pile());
        fx.enter();
        auto hinge = GameObject(fx.engine->handleOf(fx.obj("wheel"))).getComponent<HingeJoint>();
        fx.run(60);  // spinning at 90 degrees a second, at 90 degrees
        hinge.setMotor({9, 50, freeSpin});
        fx.run(60);  // one more second
        EXPECT_NEAR(hinge.angle(), freeSpin ? 180.0f : 99.0f, 2.0f);
    }
}

TEST(PhysicsWorld, SceneSwitchBuildsANewWorldKeptBodiesFirst) {
    PhysicsFixture fx;
    fx.scenes.add("Next", R"({ "format": 1, "name": "Next", "objects": [
        { "id": "floor2", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [ { "type": "BoxCollider" } ] } ] })");
    fx.open(R"({ "id": "keeper", "position": [0, 3, 0], "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider" },
                   { "script": "Probe", "fields": { "tag": "k", "sceneName": "Next" } },
                   { "script": "Touch", "fields": { "tag": "K" } } ] },
               { "id": "old", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [ { "type": "BoxCollider" } ] })");
    fx.run(80, [&](int64_t f) {
        if (f == 2) fx.engine->inputCall("keeper", "Probe", "Keep", {}), fx.engine->inputCall("keeper", "Probe", "Load", {});
    });
    // It lands on the new scene's floor, not the old one's.
    std::vector<std::string> hits;
    for (const std::string& l : fx.logs())
        if (l.find(" K ") != std::string::npos) hits.push_back(l.substr(l.find(' ') + 1));
    EXPECT_EQ(hits, std::vector<std::string>{"K begin floor2 " + hits.back().substr(hits.back().rfind(' ') + 1)}) << fx.dump();
    EXPECT_NEAR(fx.pos("keeper").y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace dusk::test
