// The direct scene changes: a trigger enter delivered through the hook
// dispatch loads the named scene at once, whatever entered.

#include <gtest/gtest.h>

#include "tests/engine/core/engine_fixture.h"

namespace dusk::test {
namespace {

// One row of the suite: the script class to attach, and the field of it that names the scene to
// load.
struct Case {
    const char* script;
    const char* field;
};

class ChangeSceneByTrigger : public ::testing::TestWithParam<Case> {};

TEST_P(ChangeSceneByTrigger, LoadsAtOnceWhateverEnters) {
    const Case c = GetParam();
    EngineFixture fx;
    // Both fields are given the scene name "There", so the two rows differ only in script and
    // field. Gravity is off to keep the crate from falling.
    fx.scenes.add("Here", std::string(R"({ "format": 1, "name": "Here", "objects": [
      { "id": "volume", "components": [ { "type": "BoxCollider", "trigger": true },
        { "script": ")") + c.script + R"(", "fields": { ")" + c.field + R"(": "There" } } ] },
      { "id": "crate", "position": [10, 0, 0],
        "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody", "gravity": false } ] } ] })");
    fx.scenes.add("There", R"({ "format": 1, "name": "There", "objects": [ { "id": "floor" } ] })");
    fx.open("Here");
    fx.run(4, [&](int64_t f) {
        if (f == 2) fx.engine->dispatchTriggerEnter("volume", "crate");
    });
    // Load and loaded must both carry frame 2, the frame of the dispatch, so the change did not
    // wait for a later frame.
    EXPECT_TRUE(fx.has(R"({"f":2,"ev":"scene","op":"load","name":"There","async":false})")) << fx.dump();
    EXPECT_TRUE(fx.has(R"({"f":2,"ev":"scene","op":"loaded","name":"There","async":false})")) << fx.dump();
    // An unknown id gives 0, so a missing volume shows that the old scene was replaced, not added
    // to.
    EXPECT_NE(fx.engine->findObject("floor"), 0u);
    EXPECT_EQ(fx.engine->findObject("volume"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Both, ChangeSceneByTrigger,
                         ::testing::Values(Case{"ChangeScene", "NightScene"}, Case{"ChangeScene1", "DayScene"}));

}  // namespace
}  // namespace dusk::test
