// What the locks leave to physics: a used lock body or broken plank turns
// dynamic and falls, and `Wood` lets one plank pass through the other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/props/locks_trace.h"
#include "tests/support/harness.h"

namespace dusk::test {
namespace {

/// y of an object's world position in the snapshot of frame f.
float heightAt(const RunResult& r, int f, const std::string& id) {
    const std::string obj = props::objectOf(r, f, id);
    // A missing snapshot or object gives an empty string, so this search fails and the height
    // comes back as -1000.
    const size_t at = obj.find("\"pos\":[");
    if (at == std::string::npos) return -1000;
    // The first comma after the bracket ends x, so y starts right behind it and strtof stops at
    // the next comma: "pos":[4,1,-2] gives 1.
    const size_t comma = obj.find(',', at);
    return std::strtof(obj.c_str() + comma + 1, nullptr);
}

// The box hangs at height 5 and, being kinematic, stays there until a script releases it. The text
// ends in a comma, so another object has to follow it in the list.
std::string body(const std::string& id, float x) {
    return R"({ "id": ")" + id + R"(", "position": [)" + std::to_string(x) +
           R"(, 5, 0], "components": [ { "type": "BoxCollider", "size": [0.5, 0.5, 0.5] },
             { "type": "Rigidbody", "kinematic": true } ] },)";
}

// The locks are disabled, so their per-frame watch stays out of the way while the test calls their
// use actions directly.
std::string fallScene() {
    std::string objects = R"({ "id": "pu", "components": [ { "script": "PickUpScript", "enabled": false, "fields": {
        "yellowKeyTake": true, "SilverKeyTake": true, "Key_2": true, "RedKeyTake": true } } ] },)";
    // Raised by 3 before each use: lock bodies stand at x = 3, 6, 9 and 12, planks at 15 and 18.
    // Being 0.5 wide, they cannot hold each other up.
    float x = 0;
    for (const char* cls : {"YellowLock", "SilverLock", "UseRedLock", "RedLock"}) {
        const std::string c = cls;
        objects += body(c + "_body", x += 3) + R"({ "id": ")" + c + R"(", "components": [ { "script": ")" + c +
                   R"(", "enabled": false, "fields": { "pickUp": "pu", "lockObject": ")" + c + R"(_body" } } ] },)";
    }
    objects += body("plank1", x += 3);
    objects += body("plank2", x += 3);
    // Closes the object list, so unlike the pieces before it this one has no trailing comma.
    objects += R"({ "id": "UsedCrowbar", "components": [ { "script": "UsedCrowbar", "fields": { "pickUp": "pu",
                   "Wood_1": "plank1", "Wood_2": "plank2" } } ] })";
    return R"({ "format": 1, "name": "Fall", "objects": [ )" + objects + " ] }";
}

// A plank resting on a static slab, with or without `Wood` between them.
std::string slabScene(const std::string& name, bool wood) {
    // The slab has no Rigidbody and stays fixed; the plank has a non-kinematic one and starts a
    // little above it, so only the collision between the two can stop its fall.
    return R"({ "format": 1, "name": ")" + name + R"(", "objects": [
      { "id": "slab", "components": [ { "type": "BoxCollider", "size": [4, 1, 4] } ] },
      { "id": "plank", "position": [0, 1.5, 0], "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody" } ] })" +
           std::string(wood ? R"(,
      { "id": "nails", "components": [ { "script": "Wood", "fields": { "item1": "slab", "item2": "plank" } } ] })"
                            : "") +
           " ] }";
}

// The scenes are registered once for the suite and then only run by name, so the tests do not
// depend on each other's order.
class PropsLocksPhysics : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fx_ = new SceneFixture;
        fx_->addScene("Fall", fallScene());
        fx_->addScene("Slab", slabScene("Slab", false));
        fx_->addScene("SlabWood", slabScene("SlabWood", true));
    }
    static void TearDownTestSuite() {
        delete fx_;
        fx_ = nullptr;
    }
    static SceneFixture* fx_;
};
SceneFixture* PropsLocksPhysics::fx_ = nullptr;

TEST_F(PropsLocksPhysics, UsedLocksAndBrokenPlanksFallWhileUnusedOnesStayPut) {
    struct Case {
        const char* script;
        const char* action;
        std::vector<std::string> falling;
    };
    const std::vector<Case> cases = {
        {"YellowLock", "UsedKey", {"YellowLock_body"}}, {"SilverLock", "UsedKey", {"SilverLock_body"}},
        {"UseRedLock", "UsedKey", {"UseRedLock_body"}}, {"RedLock", "UsedKey", {"RedLock_body"}},
        {"UsedCrowbar", "Break_1", {"plank1", "plank2"}},
    };
    const std::vector<std::string> all = {"YellowLock_body", "SilverLock_body", "UseRedLock_body",
                                          "RedLock_body",    "plank1",          "plank2"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The script name appears twice because the object carries the same id as its class. 41
        // frames are numbered 0 to 40, so the snapshot falls in the last one, 39 frames after the
        // release.
        RunResult r = fx_->run("Fall", std::string("@1 call ") + c.script + " " + c.script + " " + c.action +
                                           "\n@40 snapshot\n", {"--frames", "41"});
        ASSERT_EQ(r.status, 0) << r.err;
        for (const auto& id : all) {
            // All six bodies are checked in each run, so an action that also released another
            // lock's body would fail. The resting height is compared exactly because nothing moves
            // a body that is still kinematic.
            const bool falls = std::find(c.falling.begin(), c.falling.end(), id) != c.falling.end();
            if (falls)
                EXPECT_LT(heightAt(r, 40, id), 3.0f) << id;
            else
                EXPECT_EQ(heightAt(r, 40, id), 5.0f) << id;
        }
    }
}

TEST_F(PropsLocksPhysics, WoodLetsThePlankFallThroughTheSlab) {
    RunResult plain = fx_->run("Slab", "@60 snapshot\n", {"--frames", "61"});
    RunResult wood = fx_->run("SlabWood", "@60 snapshot\n", {"--frames", "61"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(wood.status, 0) << wood.err;
    // The slab's top is at 0.5 and the plank's centre rests half a unit above it, hence 1.0; the
    // tolerance leaves room for the solver's contact offset.
    EXPECT_NEAR(heightAt(plain, 60, "plank"), 1.0f, 0.05f);
    // Below 0 the plank's centre is under the slab's middle, which it cannot reach while the two
    // still collide.
    EXPECT_LT(heightAt(wood, 60, "plank"), 0.0f);
}

}  // namespace
}  // namespace dusk::test
