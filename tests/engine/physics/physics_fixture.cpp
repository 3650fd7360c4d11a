/*
 * Registers Touch, then wraps a test's object JSON in a scene named P and opens it.
 */
#include "tests/engine/physics/physics_fixture.h"

namespace dusk::test {

PhysicsFixture::PhysicsFixture() : EngineFixture([](engine::Registry& r) { r.add<Touch>("Touch"); }) {}

void PhysicsFixture::open(const std::string& objects, const std::string& extra) {
    // `extra` lands right before "objects", so unless empty it must end with its own comma.
    scenes.add("P", R"({ "format": 1, "name": "P", )" + extra + R"( "objects": [ )" + objects + " ] }");
    EngineFixture::open("P");
}

}  // namespace dusk::test
