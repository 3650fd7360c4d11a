// The shipped player rig and touch HUD prefabs in a level, wired as a level
// wires them: what the carry scripts and the pause menus rely on finding, the HUD's controls under real
// fingers, and the controller commands of `run`'s input scripts.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/ui/ui_layout.h"
#include "engine/player/player_controls.h"
#include "engine/scene/scene_desc.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/support/harness.h"

namespace dusk::test {
namespace {

namespace fs = std::filesystem;
using engine::ComponentRec;
using engine::ComponentType;
using engine::ObjectRec;

const char* kLevel = R"({ "format": 1, "name": "Level", "layers": { "3": "Player" }, "objects": [
  { "id": "floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
  { "id": "player", "prefab": "PlayerRig", "position": [2, 0.9, 3],
    "overrides": { "cam": { "components": { "Pick": { "fields": { "interactButton": "hud/interact" } } } } } },
  { "id": "hud", "prefab": "TouchHud" } ] })";

std::string readText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A content folder holding the shipped prefabs and the level above.
struct Level {
    SceneFixture content;
    Level() {
        for (const char* name : {"PlayerRig", "TouchHud"})
            content.addPrefab(name, readText(fs::path(contentDir()) / "prefabs" / (std::string(name) + ".json")));
        content.addScene("Level", kLevel);
    }
};

const ComponentRec* comp(const ObjectRec* o, ComponentType t) {
    if (!o) return nullptr;
    for (const ComponentRec& c : o->comps)
        if (c.type == t) return &c;
    return nullptr;
}

struct Rig : ::testing::Test {
    Level level;
    EngineFixture fx;
    engine::Engine* e = nullptr;
    void SetUp() override {
        fx.scenes.addFile("Level", level.content.dir() + "/scenes/Level.json");
        fx.open("Level");
        ASSERT_TRUE(fx.engine);
        e = fx.engine.get();
        fx.run(1);
    }
    const ObjectRec* obj(const std::string& id) { return e->object(e->findObject(id)); }
    /// A tap's point: the centre of the object's Rect on the screen.
    std::pair<float, float> centre(const std::string& id) {
        auto r = engine::layoutRect(e->objects(), e->findObject(id), e->screenWidth(), e->screenHeight());
        EXPECT_TRUE(r) << id;
        return r ? std::pair{r->x + r->w / 2, r->y + r->h / 2} : std::pair{0.0f, 0.0f};
    }
};

TEST_F(Rig, PlayerCarriesTheBodyTheCameraAndTheHoldPoints) {
    const ObjectRec* p = obj("player");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->tag, "Player");
    EXPECT_EQ(p->layer, 3);
    EXPECT_TRUE(comp(p, ComponentType::CharacterBody));
    EXPECT_TRUE(comp(p, ComponentType::FirstPersonController));

    const ObjectRec* cam = obj("player/cam");
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->parent, e->findObject("player"));
    EXPECT_EQ(cam->lpos, (Vec3{0, 0.7f, 0}));
    EXPECT_TRUE(comp(cam, ComponentType::Camera));
    EXPECT_TRUE(comp(cam, ComponentType::AudioSource)) << "the pick-up sound";
    EXPECT_EQ(obj("player/holdPos")->lpos, (Vec3{0, 0, 1.2f}));
    for (const char* id : {"holdPos", "holdPos_2", "holdPos_Key", "holdPos_Key_2", "holdPos_Shovel", "holdPos_Hammer"}) {
        const ObjectRec* h = obj(std::string("player/") + id);
        ASSERT_TRUE(h) << id;
        EXPECT_EQ(h->parent, e->findObject("player/cam")) << id;
        EXPECT_EQ(h->lpos.x, 0) << id;
        EXPECT_EQ(h->lpos.y, 0) << id;
        EXPECT_GT(h->lpos.z, 0) << id << " sits ahead of the eye";
    }
}

TEST_F(Rig, LookCarriesTheCameraAndItsHoldPoints) {
    fx.run(1, [&](int64_t) { e->inputLook(90, 30); });
    // Facing +x, looking 30 degrees up: holdPos is 1.2 ahead of the eye.
    const Vec3 eye = e->worldPosition(e->findObject("player/cam"));
    const Vec3 hold = e->worldPosition(e->findObject("player/holdPos"));
    const Vec3 want{1.2f * std::cos(0.5235988f), 1.2f * std::sin(0.5235988f), 0};
    EXPECT_NEAR(hold.x - eye.x, want.x, 1e-4);
    EXPECT_NEAR(hold.y - eye.y, want.y, 1e-4);
    EXPECT_NEAR(hold.z - eye.z, want.z, 1e-4);
}

TEST_F(Rig, HudButtonsUnderAFingerGiveTheirKeysAndButtons) {
    engine::PlayerControls& pc = e->player();
    struct Tap {
        const char* id;
        const char* key;  // nullptr: none
        int mouse;        // -1: none
    };
    const Tap taps[] = {
        {"hud/take", "E", -1},       {"hud/pause", "Escape", -1}, {"hud/jump", "Space", -1},
        {"hud/run", "LeftShift", -1}, {"hud/shoot", nullptr, 0},
    };
    for (const Tap& t : taps) {
        auto [x, y] = centre(t.id);
        fx.run(1, [&](int64_t) {
            pc.pointer(0, engine::PointerPhase::Down, x, y);
            pc.pointer(0, engine::PointerPhase::Up, x, y);
        });
        for (const char* k : {"E", "Escape", "Space", "LeftShift"})
            EXPECT_EQ(e->keyDown(k), t.key && std::string(k) == t.key) << t.id << " and " << k;
        EXPECT_EQ(e->mouseDown(0), t.mouse == 0) << t.id;
    }
    EXPECT_TRUE(pc.running());
    // The bound buttons carry a Button for the level's own actions.
    for (const char* id : {"hud/pause", "hud/settings", "hud/interact", "hud/aim"})
        EXPECT_TRUE(comp(obj(id), ComponentType::Button)) << id;
    EXPECT_TRUE(comp(obj("hud/keys"), ComponentType::Text));
}

TEST_F(Rig, HudJoystickAndLookPadSteerThePlayer) {
    engine::PlayerControls& pc = e->player();
    auto [jx, jy] = centre("hud/joystick");
    auto [lx, ly] = centre("hud/look");
    fx.run(1, [&](int64_t) {
        pc.pointer(0, engine::PointerPhase::Down, jx, jy);
        pc.pointer(0, engine::PointerPhase::Move, jx, jy + 200);  // past the 80 px radius
        pc.pointer(1, engine::PointerPhase::Down, lx, ly);
        pc.pointer(1, engine::PointerPhase::Move, lx + 100, ly);  // 15 degrees right
    });
    EXPECT_EQ(pc.stick(), (Vec3{0, 0, 1}));
    EXPECT_NEAR(e->worldRotation(e->findObject("player")).toEuler().y, 15, 1e-3);
    // Walking forward is now 15 degrees right of +z, at the default 3 units a second.
    const Vec3 v = pc.walkVelocity(e->findObject("player"));
    EXPECT_NEAR(v.x, 3 * std::sin(0.2617994f), 1e-4);
    EXPECT_NEAR(v.z, 3 * std::cos(0.2617994f), 1e-4);
}

// ---- `run` with input scripts --------------------------------------------------------

TEST(RigRun, ControllerCommandsAreTakenByRun) {
    Level level;
    RunResult r = level.content.run("Level",
                                    "@1 move 0.5 1\n@1 key LeftShift\n@2 key Space\n@3 look 90 30\n@3 snapshot\n"
                                    "@4 move 0 0\n",
                                    {"--frames", "6"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.grep(R"("ev":"error")").empty()) << r.dump();
    auto snap = r.grep(R"("ev":"snapshot")");
    ASSERT_EQ(snap.size(), 1u);
    EXPECT_TRUE(std::regex_search(snap[0], std::regex(R"("id":"player","active":true,"layer":3,[^}]*"rot":\[0,90,0\])")))
        << snap[0];
    EXPECT_TRUE(std::regex_search(snap[0], std::regex(R"("id":"player/cam",[^}]*"rot":\[-30,90,0\])"))) << snap[0];
}

/// The player's world position in the snapshot of frame `f`.
Vec3 playerAt(const RunResult& r, int f) {
    const std::regex pos(R"("id":"player","active":true,"layer":3,"parent":null,"pos":\[([^,]+),([^,]+),([^\]]+)\])");
    for (const std::string& l : r.grep(R"("ev":"snapshot")")) {
        if (l.rfind("{\"f\":" + std::to_string(f) + ",", 0) != 0) continue;
        std::smatch m;
        if (std::regex_search(l, m, pos)) return {std::stof(m[1]), std::stof(m[2]), std::stof(m[3])};
    }
    ADD_FAILURE() << "no snapshot of the player at frame " << f << "\n" << r.dump();
    return {};
}

TEST(RigRun, TheBodyWalksAtTheControllersSpeedAndRuns) {
    Level level;
    // 50 steps of 0.02 s: 3 units forward at walkSpeed, then 6 a second running.
    RunResult r = level.content.run("Level",
                                    "@0 move 0 1\n@59 snapshot\n@60 key LeftShift\n@119 snapshot\n"
                                    "@120 move 0 0\n@150 snapshot\n",
                                    {"--frames", "151"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Vec3 start{2, 0.9f, 3};
    const Vec3 a = playerAt(r, 59), b = playerAt(r, 119), c = playerAt(r, 150);
    EXPECT_NEAR(a.x, start.x, 1e-3);
    // Within a step either way: the frames' sum of deltas may fall just short.
    EXPECT_NEAR(a.z - start.z, 3, 3 * 0.02 + 1e-3);
    EXPECT_NEAR(b.z - a.z, 6, 6 * 0.02 + 1e-3);
    EXPECT_NEAR(c.z, b.z, 1e-4) << "let go: no glide";
}

TEST(RigRun, JumpIsTakenOnlyStandingOnGroundAndLookKeepsTheFlight) {
    Level level;
    const std::string base = "@30 key Space\n@40 snapshot\n@60 snapshot\n";
    RunResult once = level.content.run("Level", base, {"--frames", "61"});
    // A second Space in mid-air adds nothing: the same flight.
    RunResult twice = level.content.run("Level", base + "@41 key Space\n", {"--frames", "61"});
    ASSERT_EQ(once.status, 0) << once.err;
    ASSERT_EQ(twice.status, 0) << twice.err;
    EXPECT_GT(playerAt(once, 40).y, 1.2f) << "in the air 10 frames after the jump";
    EXPECT_EQ(playerAt(once, 60).y, playerAt(twice, 60).y);
    EXPECT_EQ(playerAt(once, 40).y, playerAt(twice, 40).y);
    // Turning in mid-air keeps the body's velocity: the same height.
    RunResult turned = level.content.run("Level", base + "@35 look 90 -20\n", {"--frames", "61"});
    ASSERT_EQ(turned.status, 0) << turned.err;
    EXPECT_EQ(playerAt(once, 40).y, playerAt(turned, 40).y);
    EXPECT_EQ(playerAt(once, 60).y, playerAt(turned, 60).y);
}

TEST(RigRun, TouchDrivesTheHudAtAnyScreenSize) {
    // A finger on a Button runs its bindings when it lifts over it; the
    // script's points are reference pixels, scaled to the screen, so the
    // same script hits the same button on a smaller screen.
    SceneFixture fx;
    fx.addScene("T", R"({ "format": 1, "name": "T", "objects": [
      { "id": "menu", "components": [ { "script": "Menu" } ] },
      { "id": "exit", "components": [ { "type": "Rect", "anchor": [0.5, 0.5], "size": [200, 80] },
        { "type": "Button", "onClick": [ { "target": "menu", "script": "Menu", "action": "Exit" } ] } ] } ] })");
    for (const char* screen : {"1280x720", "640x360"}) {
        SCOPED_TRACE(screen);
        RunResult r = fx.run("T", "@1 touch 0 down 600 350\n@2 touch 0 move 610 355\n@3 touch 0 up 610 355\n",
                             {"--frames", "10", "--screen", screen});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.inOrder({R"({"f":3,"ev":"quit"})", R"({"f":3,"ev":"log","msg":"Exit"})"})) << r.dump();
        // Off the button, nothing runs.
        RunResult miss = fx.run("T", "@1 touch 0 down 100 100\n@2 touch 0 up 100 100\n", {"--frames", "5", "--screen", screen});
        EXPECT_TRUE(miss.grep(R"("ev":"quit")").empty()) << miss.dump();
    }
}

}  // namespace
}  // namespace dusk::test
