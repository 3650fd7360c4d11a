// `Whell` works through the hinge motor on its own object. Its speed is
// converted as if to radians (90 becomes about 1.57 degrees a second), so a
// wheel with a 1 degree target creeps there in well under a second and is
// held once within 0.1 of it.

#include <gtest/gtest.h>

#include <string>

#include "tests/enemies/snapshot_reader.h"
#include "tests/support/harness.h"

namespace dusk::test {
namespace {

RunResult runWheel(const std::string& speed, const std::string& input, int frames) {
    SceneFixture fx;
    fx.addScene("Wheel", R"({ "format": 1, "name": "Wheel", "objects": [
      { "id": "wheel", "components": [
          { "type": "Rigidbody", "gravity": false },
          { "type": "BoxCollider" },
          { "type": "HingeJoint", "axis": [0, 1, 0], "useMotor": true,
            "motor": { "targetVelocity": 0, "force": 0, "freeSpin": false } },
          { "script": "Whell", "fields": { "targetRotation": 1, "rotationSpeed": )" +
                                 speed + R"( } } ] } ] })");
    return fx.run("Wheel", input, {"--frames", std::to_string(frames)});
}

TEST(EnemiesWhell, FindsTheHingeOnItsOwnObjectAtStart) {
    RunResult r = runWheel("90", "@0 snapshot\n", 1);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(snapshotAt(r, 0).find(R"("fields":{"targetRotation":1,"rotationSpeed":90,"hingeJoint":"wheel"})"),
              std::string::npos)
        << r.dump();
}

TEST(EnemiesPhysicsWhell, DrivesToTheTargetAngleAndHoldsIt) {
    RunResult r = runWheel("90", "@20 snapshot\n@120 snapshot\n@180 snapshot\n", 181);
    ASSERT_EQ(r.status, 0) << r.err;
    const double early = poseOf(snapshotAt(r, 20), "wheel", "rot")[1];
    const double held = poseOf(snapshotAt(r, 120), "wheel", "rot")[1];
    EXPECT_GT(early, 0.2);
    EXPECT_LT(early, 0.8);
    // Within 0.1 of the target the motor brakes to 0 and keeps it there.
    EXPECT_GT(held, 0.85);
    EXPECT_LT(held, 1.05);
    EXPECT_NEAR(poseOf(snapshotAt(r, 180), "wheel", "rot")[1], held, 0.02);
}

TEST(EnemiesPhysicsWhell, DrivesBySignOfSpeedWhicheverSideTheTargetIs) {
    // A negative speed with the target on the positive side turns away from
    // it for good: about -3.1 degrees after two seconds.
    RunResult r = runWheel("-90", "@120 snapshot\n", 121);
    ASSERT_EQ(r.status, 0) << r.err;
    const double y = poseOf(snapshotAt(r, 120), "wheel", "rot")[1];
    EXPECT_GT(y, 355.0);
    EXPECT_LT(y, 358.0);
}

}  // namespace
}  // namespace dusk::test
