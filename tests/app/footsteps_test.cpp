// The player's footsteps: the clock's cadence walking and running, none
// standing, in the air or paused, and the sound picked by what lies under
// the body (its tag, its texture, its material's key).

#include "app/footsteps.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/player/player_controls.h"
#include "tests/engine/core/engine_fixture.h"

namespace dusk::app {
namespace {

TEST(StepClock, LandsAFootAtTheWalkingOrRunningCadence) {
    struct Case {
        const char* what;
        bool walking, running;
        float dt;
        int expected;  // footfalls in 3 seconds
    };
    // Walking: at 0.25 s, then every 0.5 s; running: at 0.16 s, then every 0.32 s.
    const Case cases[] = {
        {"walking", true, false, 1.0f / 60, 6},
        {"running", true, true, 1.0f / 60, 9},
        {"standing or airborne", false, false, 1.0f / 60, 0},
        {"standing, run on", false, true, 1.0f / 60, 0},
        {"paused", true, false, 0, 0},
        {"long frames walk no faster", true, false, 0.75f, 4},
    };
    for (const Case& c : cases) {
        StepClock clock;
        int steps = 0;
        for (float t = 0; t < 3 - 1e-4f; t += c.dt > 0 ? c.dt : 1.0f / 60) steps += clock.advance(c.dt, c.walking, c.running);
        EXPECT_EQ(steps, c.expected) << c.what;
    }
    // A stop starts the stride afresh: the first foot lands half an interval in.
    StepClock clock;
    int frames = 0;
    for (int f = 0; f < 20; ++f) clock.advance(1.0f / 60, true, false);
    clock.advance(1.0f / 60, false, false);
    while (!clock.advance(1.0f / 60, true, false)) ++frames;
    EXPECT_NEAR(frames + 1, 15, 1);
}

TEST(Footsteps, SurfacesAreToldByTheirNames) {
    const std::vector<std::pair<std::string, std::optional<Surface>>> cases = {
        {"textures/floorboards.png", Surface::Wood}, {"textures/wood_planks.png", Surface::Wood},
        {"Grass", Surface::Grass},                    {"textures/grass.png", Surface::Grass},
        {"backLawn", Surface::Grass},                 {"GRAVEL", Surface::Gravel},
        {"textures/dirt.png", Surface::Gravel},       {"stonePath", Surface::Gravel},
        {"textures/concrete.png", Surface::Gravel},   {"Player", std::nullopt},
        {"textures/wallpaper_striped.png", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [name, surface] : cases) EXPECT_EQ(surfaceFromName(name), surface) << name;
    EXPECT_EQ(Footsteps::clipFile(Surface::Wood, 0), "sounds/step_wood.wav");
    EXPECT_EQ(Footsteps::clipFile(Surface::Gravel, 3), "sounds/step_gravel_4.wav");
}

// Three strips of ground along z: boards told by their texture, a lawn by its
// material's key, gravel by its tag on an untextured box; a wall of plaster
// says nothing, so it reads as boards.
const char* kGround = R"({ "format": 1, "name": "Ground",
  "materials": {
    "floor": { "kind": "surface", "texture": "textures/floorboards.png" },
    "lawn": { "kind": "surface", "color": [0.2, 0.6, 0.2, 1] },
    "plaster": { "kind": "surface", "texture": "textures/plaster.png" } },
  "objects": [
    { "id": "boards", "position": [0, -0.5, 5], "scale": [10, 1, 10],
      "components": [ { "type": "Mesh", "material": "floor" }, { "type": "BoxCollider" } ] },
    { "id": "grass", "position": [0, -0.5, 15], "scale": [10, 1, 10],
      "components": [ { "type": "Mesh", "material": "lawn" }, { "type": "BoxCollider" } ] },
    { "id": "gravel", "tag": "Gravel", "position": [0, -0.5, 25], "scale": [10, 1, 10],
      "components": [ { "type": "Mesh" }, { "type": "BoxCollider" } ] },
    { "id": "plain", "position": [0, -0.5, 35], "scale": [10, 1, 10],
      "components": [ { "type": "Mesh", "material": "plaster" }, { "type": "BoxCollider" } ] },
    { "id": "player", "position": [0, 0.905, 2],
      "components": [ { "type": "CharacterBody" }, { "type": "FirstPersonController", "walkSpeed": 2, "runSpeed": 5 } ],
      "children": [
        { "id": "cam", "position": [0, 0.7, 0], "components": [ { "type": "Camera" } ] } ] },
    { "id": "void", "position": [100, 0, 100] } ] })";

struct FootstepsOnGround : ::testing::Test {
    test::EngineFixture fx;
    engine::Engine* e = nullptr;
    Footsteps steps;
    std::vector<std::pair<int64_t, Footstep>> heard;

    void SetUp() override {
        fx.scenes.add("Ground", kGround);
        fx.open("Ground");
        e = fx.engine.get();
        run(10);
    }
    /// Runs frames, listening after each as the player does.
    void run(int frames, const std::function<void()>& input = {}) {
        for (int f = 0; f < frames; ++f) {
            fx.run(1, [&](int64_t) {
                if (input) input();
            });
            if (std::optional<Footstep> s = steps.update(*e)) heard.emplace_back(e->frame(), *s);
        }
    }
    void put(float z, float y = 0.905f) {
        heard.clear();
        e->setWorldPosition(e->findObject("player"), {0, y, z});
    }
};

TEST_F(FootstepsOnGround, StepsComeWhileWalkingFasterWhileRunningAndNeverStanding) {
    run(60);  // standing a second
    EXPECT_TRUE(heard.empty());

    run(120, [&] { e->inputMove(0, 1); });  // two seconds' walk
    ASSERT_GE(heard.size(), 3u);
    EXPECT_LE(heard.size(), 5u);
    const int64_t walkGap = heard[2].first - heard[1].first;
    EXPECT_NEAR(static_cast<double>(walkGap), 30, 2);

    put(2);
    e->inputKey("LeftShift");
    run(1);
    ASSERT_TRUE(e->player().running());
    run(120, [&] { e->inputMove(0, 1); });
    ASSERT_GE(heard.size(), 5u);
    const int64_t runGap = heard[3].first - heard[2].first;
    EXPECT_NEAR(static_cast<double>(runGap), 19, 2);
    for (size_t i = 1; i < heard.size(); ++i) EXPECT_NE(heard[i].second.take, heard[i - 1].second.take) << i;
    EXPECT_GT(heard.back().second.volume, 0.5f);  // a run lands harder

    // Let go: the steps stop once the body stands.
    run(10, [&] { e->inputMove(0, 0); });
    heard.clear();
    run(60);
    EXPECT_TRUE(heard.empty());
}

TEST_F(FootstepsOnGround, NoneInTheAir) {
    put(5, 6);  // falling from 5 m, the stick held all the way
    int64_t landed = -1;
    for (int f = 0; f < 120 && landed < 0; ++f) {
        run(1, [&] { e->inputMove(0, 0.5f); });
        if (e->characterGrounded(e->findObject("player"))) landed = e->frame();
    }
    ASSERT_GT(landed, 30);
    for (const auto& [frame, step] : heard) EXPECT_GT(frame, landed);
}

TEST_F(FootstepsOnGround, EachStepSoundsLikeTheGroundUnderIt) {
    const std::vector<std::pair<float, Surface>> cases = {
        {5, Surface::Wood}, {15, Surface::Grass}, {25, Surface::Gravel}, {35, Surface::Wood}};
    for (const auto& [z, surface] : cases) {
        put(z);
        run(50, [&] { e->inputMove(0.5f, 0); });  // across the strip, staying on it
        ASSERT_FALSE(heard.empty()) << z;
        for (const auto& [frame, step] : heard) {
            EXPECT_EQ(step.surface, surface) << z;
            EXPECT_NEAR(step.at.y, 0.005f, 0.02f) << "a foot lands on the ground";
        }
    }
    // Nothing below at all (off the edge of the world): boards.
    EXPECT_EQ(Footsteps::surfaceUnder(*e, e->findObject("void"), 2), Surface::Wood);
}

}  // namespace
}  // namespace dusk::app
