// The windowed player's input rules on top of the touch controls: a free
// mouse pressing on no widget is also mouse button 0, the direction keys
// hold the stick, and a focused text field takes the keys for itself.

#include "app/play_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/player/player_controls.h"
#include "tests/engine/core/engine_fixture.h"

namespace dusk::test {
namespace {

using Kind = window::InputEvent::Kind;

// On a 1280x720 screen: a Button at x 100-300, y 100-200 and a text field at
// x 700-1000, y 600-660 (pixels from the bottom-left).
const char* kScreen = R"({ "format": 1, "name": "Screen", "objects": [
  { "id": "btn", "components": [ { "type": "Rect", "anchor": [0, 0], "pivot": [0, 0], "pos": [100, 100], "size": [200, 100] },
      { "type": "Button" } ] },
  { "id": "field", "components": [ { "type": "Rect", "anchor": [0, 0], "pivot": [0, 0], "pos": [700, 600], "size": [300, 60] },
      { "type": "TextInput" } ] } ] })";

window::InputEvent pointer(Kind kind, int id, float px, float py) {
    window::InputEvent e;
    e.kind = kind;
    e.pointer = id;
    e.x = px / 1280.0f;
    e.y = py / 720.0f;
    return e;
}
window::InputEvent key(Kind kind, const std::string& name) {
    window::InputEvent e;
    e.kind = kind;
    e.key = name;
    return e;
}
window::InputEvent stick(float x, float y) {
    window::InputEvent e;
    e.kind = Kind::Stick;
    e.x = x;
    e.y = y;
    return e;
}

struct PlayInput : ::testing::Test {
    EngineFixture fx;
    void SetUp() override {
        fx.scenes.add("Screen", kScreen);
        fx.open("Screen");
        fx.run(1);
    }
    /// One frame with these events delivered as the windowed player does.
    void frame(const std::vector<window::InputEvent>& events) {
        fx.run(1, [&](int64_t) {
            for (const window::InputEvent& e : events) app::deliverWindowInput(*fx.engine, e);
        });
    }
    engine::Engine& e() { return *fx.engine; }
};

TEST_F(PlayInput, AFreeMousePressOnNoWidgetIsAlsoMouseButtonZero) {
    struct Case {
        const char* what;
        window::InputEvent press;
        bool button0;
    };
    const Case cases[] = {
        {"the mouse on nothing", pointer(Kind::PointerDown, 0, 640, 400), true},
        {"the mouse on the button", pointer(Kind::PointerDown, 0, 200, 150), false},
        {"a finger on nothing", pointer(Kind::PointerDown, 1, 640, 400), false},
        {"the mouse moving on nothing", pointer(Kind::PointerMove, 0, 640, 400), false},
    };
    for (const Case& c : cases) {
        frame({c.press, pointer(Kind::PointerUp, c.press.pointer, c.press.x * 1280, c.press.y * 720)});
        EXPECT_EQ(e().mouseDown(0), c.button0) << c.what;
    }
}

TEST_F(PlayInput, AFocusedFieldTakesTheKeysAndLetsGoOfTheStick) {
    frame({stick(0, 1), key(Kind::Key, "Space")});
    EXPECT_TRUE(e().keyDown("Space"));
    EXPECT_EQ(e().player().stick(), (Vec3{0, 0, 1}));

    frame({pointer(Kind::PointerDown, 0, 800, 630), pointer(Kind::PointerUp, 0, 800, 630)});
    ASSERT_TRUE(e().player().keyboardOpen());
    frame({key(Kind::Key, "Space"), key(Kind::Key, "E"), key(Kind::Text, "a "), stick(1, 0)});
    EXPECT_FALSE(e().keyDown("Space")) << "a typed space does not jump";
    EXPECT_FALSE(e().keyDown("E"));
    EXPECT_EQ(e().player().stick(), (Vec3{0, 0, 0})) << "no walking while typing";
    EXPECT_TRUE(fx.has(R"({"f":3,"ev":"text","obj":"field","value":"a "})")) << fx.dump();

    frame({key(Kind::Key, "Escape")});
    EXPECT_TRUE(e().keyDown("Escape")) << "Escape still reaches the game";
    frame({key(Kind::Keyboard, "return"), key(Kind::Key, "Space")});
    EXPECT_FALSE(e().player().keyboardOpen());
    EXPECT_TRUE(e().keyDown("Space")) << "the keys are the game's again";
}

}  // namespace
}  // namespace dusk::test
