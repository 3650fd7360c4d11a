#include "tests/engine/physics/physics_fixture.h"

#include <gtest/gtest.h>

#include "app/game_scripts.h"

namespace dusk::test {

PhysicsFixture::PhysicsFixture() {
    registry.add<Touch>("Touch");
    registry.add<Probe>("Probe");
    app::registerGameScripts(registry);  // finishes the registry
    store = engine::Store::open(":memory:").store;
}

PhysicsFixture::~PhysicsFixture() { engine.reset(); }

void PhysicsFixture::open(const std::string& objects, const std::string& extra) {
    scenes.add("P", R"({ "format": 1, "name": "P", )" + extra + R"( "objects": [ )" + objects + " ] }");
    std::string errors;
    auto desc = scenes.load("P", errors);
    ASSERT_TRUE(desc) << errors;
    engine = std::make_unique<engine::Engine>(registry, scenes, *store, trace, engine::EngineOptions{});
    engine->open(desc);
}

void PhysicsFixture::run(int frames, const std::function<void(int64_t)>& input) {
    for (int i = 0; i < frames; ++i) {
        engine->beginFrame(dt);
        if (input) input(engine->frame());
        engine->finishFrame();
    }
}

std::vector<std::string> PhysicsFixture::logs() const {
    std::vector<std::string> out;
    for (const std::string& l : trace.lines()) {
        auto m = l.find(R"("ev":"log","msg":")");
        if (m == std::string::npos) continue;
        std::string frame = l.substr(5, l.find(',') - 5);
        std::string msg = l.substr(m + 18, l.size() - m - 18 - 2);
        out.push_back(frame + " " + msg);
    }
    return out;
}

std::string PhysicsFixture::dump() const {
    std::string s;
    for (const std::string& l : trace.lines()) s += l + "\n";
    return s;
}

}  // namespace dusk::test
