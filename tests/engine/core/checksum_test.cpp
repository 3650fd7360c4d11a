// The state checksum: equal for equal runs, and moved by a pose or a script
// field however small the change.

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/core/engine_fixture.h"

namespace dusk::test {
namespace {

const char* kScene = R"({ "format": 1, "name": "Sums", "objects": [
  { "id": "floor", "position": [0, -0.5, 0], "scale": [10, 1, 10], "components": [ { "type": "BoxCollider" } ] },
  { "id": "box", "position": [0, 2, 0], "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider" } ] },
  { "id": "p", "components": [ { "script": "Probe", "fields": { "tag": "p", "target": "box" } } ] } ] })";

// Checksums of 10 frames; `poke` runs at the start of frame 5.
std::vector<uint64_t> sums(const std::function<void(engine::Engine&)>& poke = {}) {
    EngineFixture fx;
    fx.scenes.add("Sums", kScene);
    fx.open("Sums");
    std::vector<uint64_t> out;
    for (int f = 0; f < 10; ++f) {
        fx.engine->beginFrame(1.0 / 60.0);
        if (f == 5 && poke) poke(*fx.engine);
        fx.engine->finishFrame();
        out.push_back(fx.engine->stateChecksum());
    }
    return out;
}

TEST(StateChecksum, RepeatsAndMovesWithAnyChange) {
    const std::vector<uint64_t> base = sums();
    EXPECT_EQ(sums(), base);
    // Every frame of a falling box is a new state.
    for (size_t i = 1; i < base.size(); ++i) EXPECT_NE(base[i], base[i - 1]) << i;

    struct Case {
        const char* name;
        std::function<void(engine::Engine&)> poke;
    };
    const Case cases[] = {
        {"a script field", [](engine::Engine& e) { e.inputCall("p", "Probe", "StartCountdown", {}); }},
        {"a pose, by a hair", [](engine::Engine& e) { e.inputPut("floor", {0, -0.5f + 1e-6f, 0}); }},
        {"an active flag", [](engine::Engine& e) { e.inputCall("p", "Probe", "Hide", {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint64_t> changed = sums(c.poke);
        for (int f = 0; f < 5; ++f) EXPECT_EQ(changed[f], base[f]) << f;
        EXPECT_NE(changed[5], base[5]);
    }
}

}  // namespace
}  // namespace dusk::test
