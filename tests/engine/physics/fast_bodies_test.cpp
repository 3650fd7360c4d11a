// Small bodies moving fast: thrown at a wall, they meet it instead of passing
// through it between two steps.

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/physics/physics_fixture.h"

namespace dusk::test {
namespace {

TEST(PhysicsFastBodies, AThrownSmallBodyNeverPassesAWall) {
    struct Case {
        const char* collider;  // the thrown body's
        float speed;           // m/s along +x
        float wallThickness;
    };
    const Case cases[] = {
        // A key-sized box: 10 m/s is what a throw gives it; 0.2 m a step is
        // twice its thickness.
        {R"({ "type": "BoxCollider", "size": [0.1, 0.1, 0.3] })", 10, 0.1f},
        {R"({ "type": "BoxCollider", "size": [0.1, 0.1, 0.3] })", 40, 0.1f},
        {R"({ "type": "BoxCollider", "size": [0.1, 0.1, 0.3] })", 40, 0.02f},
        {R"({ "type": "SphereCollider", "radius": 0.03 })", 25, 0.05f},
        {R"({ "type": "CapsuleCollider", "radius": 0.04, "height": 0.2 })", 30, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.collider) + " at " + std::to_string(c.speed));
        PhysicsFixture fx;
        const std::string t = std::to_string(c.wallThickness);
        fx.open(R"({ "id": "floor", "position": [0, -0.5, 0], "scale": [40, 1, 40],
                     "components": [ { "type": "BoxCollider" } ] },
                   { "id": "wall", "position": [3, 1, 0], "scale": [)" + t + R"(, 2, 4],
                     "components": [ { "type": "BoxCollider" } ] },
                   { "id": "thrown", "position": [0, 1, 0], "components": [
                     { "type": "Rigidbody", "mass": 0.2, "gravity": false }, )" + c.collider + R"(,
                     { "script": "Touch", "fields": { "tag": "thrown", "push": [)" +
                std::to_string(0.2f * c.speed) + R"(, 0, 0] } } ] })");
        fx.run(60, [&](int64_t f) {
            if (f == 1) fx.engine->inputCall("thrown", "Touch", "Impulse", {});
        });
        EXPECT_LT(fx.pos("thrown").x, 3.0f - c.wallThickness / 2) << fx.dump();
        bool hit = false;
        for (const std::string& l : fx.logs()) hit = hit || l.find("thrown begin wall") != std::string::npos;
        EXPECT_TRUE(hit) << fx.dump();
    }
}

}  // namespace
}  // namespace dusk::test
