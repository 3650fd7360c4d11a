// The first-person controller and the touch-controls substitute, driven
// through the engine's input interface: looks, the held stick and the walk it
// hands the character body, run and jump, and fingers on the on-screen
// widgets.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/player/player_controls.h"
#include "tests/engine/core/engine_fixture.h"

namespace dusk::test {
namespace {

// The player stands in a house turned 45 degrees, so world and local turns
// differ. `marker` comes before the camera child and `cam2` after it: only
// the first child with a Camera pitches. The widgets, in reference pixels:
// pad is the right half, stick the bottom-left 400x400, and a column of
// buttons 100x100 at x 1160-1260 sits on the pad; `use` (x 300-500, y
// 450-550) lies half under a showing Panel and half under a clear Image.
const char* kRig = R"({ "format": 1, "name": "Rig", "objects": [
  { "id": "house", "rotation": [0, 45, 0], "children": [
    { "id": "player", "components": [
        { "type": "CharacterBody" },
        { "type": "FirstPersonController", "walkSpeed": 2, "runSpeed": 5, "jumpSpeed": 4 } ],
      "children": [
        { "id": "marker" },
        { "id": "cam", "position": [0, 0.7, 0], "components": [ { "type": "Camera" } ] },
        { "id": "cam2", "components": [ { "type": "Camera" } ] } ] } ] },
  { "id": "ui", "components": [ { "type": "Rect", "fill": true, "size": [0, 0] } ], "children": [
    { "id": "pad", "components": [ { "type": "Rect", "anchor": [1, 0], "pivot": [1, 0], "size": [640, 720] },
                                   { "type": "LookPad", "sensitivity": 0.2 } ] },
    { "id": "stick", "components": [ { "type": "Rect", "anchor": [0, 0], "pivot": [0, 0], "size": [400, 400] },
                                     { "type": "Joystick", "radius": 100, "deadZone": 0.2 } ] },
    { "id": "jump", "components": [ { "type": "Rect", "anchor": [1, 0], "pivot": [1, 0], "pos": [-20, 20], "size": [100, 100] },
                                    { "type": "TouchButton", "key": "Space" } ] },
    { "id": "fire", "components": [ { "type": "Rect", "anchor": [1, 0], "pivot": [1, 0], "pos": [-20, 140], "size": [100, 100] },
                                    { "type": "TouchButton", "mouse": 1 } ] },
    { "id": "off", "components": [ { "type": "Rect", "anchor": [1, 0], "pivot": [1, 0], "pos": [-20, 260], "size": [100, 100] },
                                   { "type": "TouchButton", "key": "E", "enabled": false } ] },
    { "id": "gone", "active": false,
      "components": [ { "type": "Rect", "anchor": [1, 0], "pivot": [1, 0], "pos": [-20, 380], "size": [100, 100] },
                      { "type": "TouchButton", "key": "E" } ] },
    { "id": "btn", "components": [ { "type": "Rect", "anchor": [1, 0], "pivot": [1, 0], "pos": [-20, 500], "size": [100, 100] },
                                   { "type": "Button", "onClick": [ { "target": "probe", "script": "Probe", "action": "Hide" } ] } ] },
    { "id": "use", "components": [ { "type": "Rect", "anchor": [0, 0], "pivot": [0, 0], "pos": [300, 450], "size": [200, 100] },
                                   { "type": "TouchButton", "key": "E" } ] },
    { "id": "veil", "components": [ { "type": "Rect", "anchor": [0, 0], "pivot": [0, 0], "pos": [300, 450], "size": [100, 100] },
                                    { "type": "Panel", "color": [0, 0, 0, 0.5] } ] },
    { "id": "glass", "components": [ { "type": "Rect", "anchor": [0, 0], "pivot": [0, 0], "pos": [400, 450], "size": [100, 100] },
                                     { "type": "Image", "color": [1, 1, 1, 0] } ] } ] },
  { "id": "probe", "components": [ { "script": "Probe", "fields": { "tag": "p", "target": "marker" } } ] } ] })";

constexpr float kEps = 1e-3f;

struct Controls : ::testing::Test {
    EngineFixture fx;
    engine::Engine* e = nullptr;
    uint32_t player = 0, cam = 0, cam2 = 0;

    void open(int width = 1280, int height = 720) {
        fx.scenes.add("Rig", kRig);
        engine::EngineOptions o;
        o.screenWidth = width;
        o.screenHeight = height;
        fx.open("Rig", o);
        e = fx.engine.get();
        player = e->findObject("player");
        cam = e->findObject("cam");
        cam2 = e->findObject("cam2");
        fx.run(1);
    }
    void SetUp() override { open(); }
    engine::PlayerControls& pc() { return e->player(); }
    /// One frame with `body` as its input.
    void frame(const std::function<void()>& body) {
        fx.run(1, [&](int64_t) { body(); });
    }
    Vec3 playerEuler() { return e->worldRotation(player).toEuler(); }
    float camPitch() { return e->object(cam)->lrot.toEuler().x; }
};

void expectVec(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
    EXPECT_NEAR(got.z, want.z, kEps) << what;
}

// ---- Look ------------------------------------------------------------------------

TEST_F(Controls, LookTurnsAboutWorldYAndPitchesTheFirstCameraChildWithinTheClamp) {
    struct Step {
        float yaw, pitch;
        float wantYaw, wantCamX;  // player's world y, camera's local x, after the step
    };
    const Step steps[] = {
        {90, 0, 135, 0},      // the house's 45 plus 90: turned about world y, not the parent's
        {0, 30, 135, 330},    // looking up is a negative angle about local x
        {-180, -50, 315, 20},  // left past zero wraps; down is positive
        {0, 120, 315, 271},   // 20 - 120 is clamped at 89 up (written as 360 - 89)
        {0, -500, 315, 89},   // and at 89 down
    };
    for (const Step& s : steps) {
        frame([&] { e->inputLook(s.yaw, s.pitch); });
        const std::string what = "after look " + std::to_string(s.yaw) + " " + std::to_string(s.pitch);
        EXPECT_NEAR(playerEuler().y, s.wantYaw, kEps) << what;
        EXPECT_NEAR(playerEuler().x, 0, kEps) << what;  // the body never pitches
        Vec3 camWorld = e->worldRotation(cam).toEuler();
        EXPECT_NEAR(std::fmod(camWorld.x + 360.0f, 360.0f), s.wantCamX, kEps) << what;
    }
    EXPECT_NEAR(camPitch(), 89, kEps);
    // A tilted body still turns about world y, not its own up axis.
    frame([&] { e->inputTurn("player", {30, 0, 0}); });
    frame([&] { e->inputLook(90, 0); });
    expectVec(playerEuler(), {30, 90, 0}, "tilted");
    // The second camera child and the camera's position are left alone.
    expectVec(e->object(cam2)->lrot.toEuler(), {0, 0, 0}, "cam2");
    expectVec(e->object(cam)->lpos, {0, 0.7f, 0}, "cam position");
}

TEST_F(Controls, LookLeavesHiddenOrSwitchedOffControllersAlone) {
    e->setActive(player, false);
    frame([&] { e->inputLook(30, 30); });
    EXPECT_NEAR(playerEuler().y, 45, kEps);
    e->setActive(player, true);
    e->setEnabled(player, 1, false);  // the FirstPersonController
    frame([&] { e->inputLook(30, 30); });
    EXPECT_NEAR(playerEuler().y, 45, kEps);
    EXPECT_NEAR(camPitch(), 0, kEps);
}

// ---- The stick, run and jump -----------------------------------------------------

TEST_F(Controls, MoveWalksInThePlayersOwnFrameWithinTheUnitCircle) {
    const float r2 = std::sqrt(0.5f);
    struct Case {
        float turn;  // extra yaw before the move
        float x, z;
        Vec3 stick;
        Vec3 velocity;  // world, at walkSpeed 2 facing world yaw 45 + turn
    };
    const Case cases[] = {
        {0, 0, 1, {0, 0, 1}, {2 * r2, 0, 2 * r2}},
        {0, 1, 0, {1, 0, 0}, {2 * r2, 0, -2 * r2}},
        {0, 0.5f, 0, {0.5f, 0, 0}, {r2, 0, -r2}},
        // Each axis clamped to [-1, 1], then the pair to length 1.
        {0, 1, 1, {r2, 0, r2}, {2, 0, 0}},
        {0, -3, 0.5f, {-2 / std::sqrt(5.0f), 0, 1 / std::sqrt(5.0f)}, {}},
        {45, 0, 1, {0, 0, 1}, {2, 0, 0}},
        {90, 0, -1, {0, 0, -1}, {0, 0, 2}},  // facing world -z: back is +z
        {0, 0, 0, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        if (c.turn != 0) frame([&] { e->inputLook(c.turn, 0); });
        frame([&] { e->inputMove(c.x, c.z); });
        const std::string what = "move " + std::to_string(c.x) + " " + std::to_string(c.z);
        expectVec(pc().stick(), c.stick, what);
        Vec3 v = pc().walkVelocity(player);
        // For the clamped diagonal's world velocity, compare against the stick's.
        if (c.x == -3) {
            float yaw = playerEuler().y * 3.14159265f / 180;
            Vec3 f{std::sin(yaw), 0, std::cos(yaw)}, r{f.z, 0, -f.x};
            expectVec(v, (r * c.stick.x + f * c.stick.z) * 2, what);
        } else {
            expectVec(v, c.velocity, what);
        }
        EXPECT_NEAR(std::hypot(v.x, v.z), 2 * pc().stick().length(), kEps) << what;
    }
}

TEST_F(Controls, TheStickIsHeldAcrossFramesAndOnlyTheYawOrientsIt) {
    frame([&] { e->inputMove(0, 1); });
    fx.run(3);
    expectVec(pc().stick(), {0, 0, 1}, "held");
    // A body pitched and rolled still walks level, along its yaw.
    frame([&] { e->inputTurn("player", {30, 90, 20}); });
    expectVec(pc().walkVelocity(player), {2, 0, 0}, "pitched");
    e->setActive(player, false);
    expectVec(pc().walkVelocity(player), {}, "hidden");
    EXPECT_EQ(pc().walkVelocity(e->findObject("marker")).length(), 0) << "not a controller";
}

TEST_F(Controls, LeftShiftTogglesRunSpeed) {
    frame([&] { e->inputMove(0, 1); });
    EXPECT_FALSE(pc().running());
    frame([&] { e->inputKey("LeftShift"); });
    EXPECT_TRUE(pc().running());
    EXPECT_NEAR(pc().walkVelocity(player).length(), 5, kEps);
    fx.run(2);  // a toggle, not a held key
    EXPECT_TRUE(pc().running());
    frame([&] { e->inputKey("LeftShift"); });
    EXPECT_FALSE(pc().running());
    EXPECT_NEAR(pc().walkVelocity(player).length(), 2, kEps);
    // Two presses in one frame cancel out.
    frame([&] {
        e->inputKey("LeftShift");
        e->inputKey("LeftShift");
    });
    EXPECT_FALSE(pc().running());
}

TEST_F(Controls, SpaceAsksForAJumpThatTheNextStepTakes) {
    e->setTimeScale(0);  // from the next frame: frames without a physics step
    fx.run(1);
    frame([&] {
        EXPECT_FALSE(pc().jumpPending());
        e->inputKey("Space");
        EXPECT_TRUE(e->keyDown("Space"));  // scripts still see the key
    });
    fx.run(2);
    EXPECT_TRUE(pc().jumpPending()) << "no step yet: the jump waits";
    e->setTimeScale(1);
    fx.run(1);
    EXPECT_FALSE(pc().jumpPending()) << "taken by the next step";
    frame([&] { e->inputKey("E"); });
    EXPECT_FALSE(pc().jumpPending());
}

// ---- Touch widgets -----------------------------------------------------------------

struct Touch : Controls {
    float s = 1;  // screen pixels per reference pixel
    /// A finger at reference point (x, y), scaled to the screen.
    void finger(int id, engine::PointerPhase ph, float x, float y) { pc().pointer(id, ph, x * s, y * s); }
    void down(int id, float x, float y) { finger(id, engine::PointerPhase::Down, x, y); }
    void drag(int id, float x, float y) { finger(id, engine::PointerPhase::Move, x, y); }
    void up(int id, float x, float y) { finger(id, engine::PointerPhase::Up, x, y); }
};

TEST_F(Touch, ButtonsGoDownOnPressAsVirtualKeysAndMouseButtons) {
    frame([&] {
        down(0, 1210, 70);
        EXPECT_TRUE(pc().jumpPending());  // until the frame's physics step takes it
    });
    EXPECT_TRUE(e->keyDown("Space"));
    EXPECT_FALSE(e->mouseDown(1));
    frame([&] {
        up(0, 1210, 70);
        down(1, 1210, 190);
    });
    EXPECT_FALSE(e->keyDown("Space")) << "only on press";
    EXPECT_TRUE(e->mouseDown(1));
    // Holding a button down reports nothing in later frames.
    frame([&] { drag(1, 1215, 195); });
    EXPECT_FALSE(e->mouseDown(1));
}

TEST_F(Touch, SwitchedOffAndHiddenWidgetsLetTheFingerThroughToTheWidgetBelow) {
    for (float y : {310.0f, 430.0f}) {
        const float yaw = playerEuler().y;
        frame([&] {
            down(0, 1210, y);
            drag(0, 1260, y);  // 50 px right at 0.2 degrees a pixel
            up(0, 1260, y);
        });
        EXPECT_FALSE(e->keyDown("E")) << y;
        EXPECT_NEAR(playerEuler().y, yaw + 10, kEps) << "the look pad took the finger at " << y;
    }
    EXPECT_FALSE(pc().widgetAt(100, 600)) << "nothing there";
    EXPECT_TRUE(pc().widgetAt(100, 100));
}

TEST_F(Touch, AShowingPanelOrImageStopsTheFingerAndAClearOneLetsItThrough) {
    frame([&] {
        down(0, 350, 500);
        up(0, 350, 500);
    });
    EXPECT_FALSE(e->keyDown("E")) << "under the veil";
    EXPECT_TRUE(pc().widgetAt(350, 500)) << "the veil takes the press: no mouse button either";
    frame([&] {
        down(0, 450, 500);
        up(0, 450, 500);
    });
    EXPECT_TRUE(e->keyDown("E")) << "through the clear image";
}

TEST_F(Touch, JoystickCentresWhereTheFingerLandsWithADeadZone) {
    struct Drag {
        float x, y;
        Vec3 stick;
    };
    const Drag drags[] = {
        {150, 100, {0.5f, 0, 0}},      // half the radius to the right
        {100, 300, {0, 0, 1}},         // twice the radius up: full forward
        {0, 0, {-std::sqrt(0.5f), 0, -std::sqrt(0.5f)}},  // both axes past full: kept to length 1
        {115, 100, {0, 0, 0}},         // inside the dead zone (0.15 < 0.2)
        {900, 100, {1, 0, 0}},         // off the zone, onto the pad: still the stick's
    };
    const float yaw = playerEuler().y;
    frame([&] { down(3, 100, 100); });
    expectVec(pc().stick(), {}, "landing");
    for (const Drag& d : drags) {
        frame([&] { drag(3, d.x, d.y); });
        expectVec(pc().stick(), d.stick, "at " + std::to_string(d.x) + "," + std::to_string(d.y));
    }
    EXPECT_NEAR(playerEuler().y, yaw, kEps) << "the pad never saw the finger";
    frame([&] { up(3, 900, 100); });
    expectVec(pc().stick(), {}, "lifted");
}

TEST_F(Touch, LookPadTurnsByReferencePixelsOnAnyScreen) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{640, 360}, std::pair{1920, 1080}}) {
        fx.engine.reset();
        fx.trace = engine::TraceSink::memory();
        open(w, h);
        s = std::min(w / 1280.0f, h / 720.0f);
        const std::string what = std::to_string(w) + "x" + std::to_string(h);
        frame([&] { down(0, 1000, 400); });
        frame([&] { drag(0, 1050, 400); });
        EXPECT_NEAR(playerEuler().y, 55, kEps) << what;
        frame([&] { drag(0, 1050, 450); });  // up the screen looks up
        EXPECT_NEAR(camPitch(), -10, kEps) << what;
        frame([&] { up(0, 1000, 450); });  // the last stretch counts too
        EXPECT_NEAR(playerEuler().y, 45, kEps) << what;
    }
}

TEST_F(Touch, FingersKeepTheirOwnWidgets) {
    frame([&] {
        down(0, 100, 100);   // stick
        down(1, 1000, 400);  // pad
        drag(0, 200, 100);
        drag(1, 1100, 400);
    });
    expectVec(pc().stick(), {1, 0, 0}, "stick");
    EXPECT_NEAR(playerEuler().y, 65, kEps);
    frame([&] { up(1, 1100, 400); });
    expectVec(pc().stick(), {1, 0, 0}, "the pad's finger lifting leaves the stick held");
    // A finger never seen landing does nothing; neither does a lone lift.
    frame([&] {
        drag(7, 1200, 400);
        up(8, 1200, 400);
    });
    EXPECT_NEAR(playerEuler().y, 65, kEps);
}

TEST_F(Touch, AJoystickHiddenUnderTheFingerLetsGo) {
    frame([&] {
        down(0, 100, 100);
        drag(0, 100, 200);
    });
    expectVec(pc().stick(), {0, 0, 1}, "held");
    e->setActive(e->findObject("stick"), false);
    fx.run(1);
    expectVec(pc().stick(), {}, "hidden");
    e->setActive(e->findObject("stick"), true);
    frame([&] { drag(0, 200, 100); });
    expectVec(pc().stick(), {}, "the finger stays lost until it lifts");
    // Switched off and lifted within one frame: the lift still lets go.
    frame([&] {
        up(0, 200, 100);
        down(1, 100, 100);
        drag(1, 100, 200);
    });
    expectVec(pc().stick(), {0, 0, 1}, "held again");
    frame([&] {
        e->setEnabled(e->findObject("stick"), 1, false);
        up(1, 100, 200);
    });
    expectVec(pc().stick(), {}, "lifted off a switched-off joystick");
}

TEST_F(Touch, OnScreenButtonsRunWhenTheFingerLiftsOverThem) {
    const std::string hid = R"("ev":"active","obj":"marker","value":false)";
    frame([&] {
        down(0, 1210, 550);
        drag(0, 1300, 550);
        up(0, 1300, 550);  // lifted off the button: nothing runs
    });
    EXPECT_EQ(fx.frameOf(hid), -1) << fx.dump();
    frame([&] { down(0, 1210, 550); });
    EXPECT_EQ(fx.frameOf(hid), -1) << "not on press";
    frame([&] { up(0, 1230, 560); });
    EXPECT_EQ(fx.frameOf(hid), e->frame() - 1) << fx.dump();
}

TEST_F(Touch, AFingerLandingTwiceDropsItsFirstPress) {
    frame([&] {
        down(0, 100, 100);
        drag(0, 100, 200);
        down(0, 1210, 550);  // the stick's finger is lost, the button takes it
    });
    expectVec(pc().stick(), {}, "let go");
    frame([&] { down(0, 1000, 400); });  // the button's press dropped: no click
    EXPECT_EQ(fx.frameOf(R"("obj":"marker")"), -1) << fx.dump();
}

}  // namespace
}  // namespace dusk::test
