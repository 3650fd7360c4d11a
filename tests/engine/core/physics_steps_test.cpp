// How many physics steps a frame takes: one per 0.02 s of frame time, and
// never more than 50, so no frame length can keep a frame stepping for ever.

#include <gtest/gtest.h>

#include "tests/engine/core/engine_fixture.h"

namespace dusk::test {
namespace {

TEST(PhysicsSteps, AFrameTakesAtMostFiftySteps) {
    struct Case {
        double dt;
        int64_t steps;
    };
    // 1 s is the longest frame the command line takes: it still gets every step.
    const Case cases[] = {{0.02, 1}, {0.1, 5}, {1.0, 50}, {1000.0, 50}, {1e300, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        EngineFixture fx;
        fx.scenes.add("Box", R"({ "format": 1, "name": "Box", "objects": [
          { "id": "box", "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider" } ] } ] })");
        fx.open("Box");
        fx.engine->resetPhysicsTimes();
        fx.dt = c.dt;
        fx.run(1);
        EXPECT_EQ(fx.engine->physicsTimes().steps, c.steps);
        // What a long frame could not catch up on is dropped, not carried.
        fx.dt = 0.02;
        fx.engine->resetPhysicsTimes();
        fx.run(1);
        EXPECT_EQ(fx.engine->physicsTimes().steps, 1);
    }
}

}  // namespace
}  // namespace dusk::test
