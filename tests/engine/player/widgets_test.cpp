// Sliders and text fields under a finger: a slider follows the finger along
// its width and runs its bindings on each change; a tap on a text field opens
// the on-screen keyboard, whose keys change the text at once, as do the
// characters typed on a physical keyboard while it is open.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "engine/player/player_controls.h"
#include "tests/engine/core/engine_fixture.h"

namespace dusk::test {
namespace {

// Reference pixels: the slider spans x 100-500 at y 600-640, the field x
// 700-1000 at y 600-660, the button x 100-200 at y 500-560; `under` lies in
// the keyboard's strip at the bottom-left.
const char* kForm = R"({ "format": 1, "name": "Form", "objects": [
  { "id": "marker" },
  { "id": "ui", "components": [ { "type": "Rect", "fill": true, "size": [0, 0] } ], "children": [
    { "id": "volume", "components": [ { "type": "Rect", "anchor": [0, 0], "pivot": [0, 0], "pos": [100, 600], "size": [400, 40] },
        { "type": "Slider", "min": 0, "max": 10, "value": 0,
          "onValueChanged": [ { "target": "probe", "script": "Probe", "action": "Hide" } ] } ] },
    { "id": "field", "components": [ { "type": "Rect", "anchor": [0, 0], "pivot": [0, 0], "pos": [700, 600], "size": [300, 60] },
        { "type": "TextInput", "placeholder": "name" } ] },
    { "id": "btn", "components": [ { "type": "Rect", "anchor": [0, 0], "pivot": [0, 0], "pos": [100, 500], "size": [100, 60] },
        { "type": "Panel" }, { "type": "Button" } ] },
    { "id": "under", "components": [ { "type": "Rect", "anchor": [0, 0], "pivot": [0, 0], "pos": [0, 0], "size": [1280, 380] },
        { "type": "TouchButton", "key": "E" } ] } ] },
  { "id": "probe", "components": [ { "script": "Probe", "fields": { "tag": "p", "target": "marker" } } ] },
  { "id": "hider", "components": [ { "script": "Probe", "fields": { "tag": "h", "target": "field" } } ] } ] })";

using engine::PointerPhase;

struct Widgets : ::testing::Test {
    EngineFixture fx;
    engine::Engine* e = nullptr;
    float s = 1, left = 0;  // screen pixels per reference pixel; the keyboard's left margin

    void open(int width, int height) {
        fx.scenes.add("Form", kForm);
        engine::EngineOptions o;
        o.screenWidth = width;
        o.screenHeight = height;
        fx.open("Form", o);
        e = fx.engine.get();
        s = std::min(width / 1280.0f, height / 720.0f);
        left = (width - 1280 * s) / 2;
        fx.run(1);
    }
    void SetUp() override { open(1280, 720); }
    engine::PlayerControls& pc() { return e->player(); }
    /// A finger at reference point (x, y), scaled to the screen.
    void finger(int id, PointerPhase ph, float x, float y) { pc().pointer(id, ph, x * s, y * s); }
    void tap(float x, float y) {
        finger(0, PointerPhase::Down, x, y);
        finger(0, PointerPhase::Up, x, y);
    }
    /// Presses and lifts the keyboard key drawn with `label`.
    void key(const std::string& label) {
        for (const engine::KeyboardKey& k : engine::PlayerControls::keyboardKeys()) {
            if (k.label != label) continue;
            const engine::ScreenRect r = engine::PlayerControls::keyboardOnScreen(k.rect, e->screenWidth(), e->screenHeight());
            pc().pointer(5, PointerPhase::Down, r.x + r.w / 2, r.y + r.h / 2);
            pc().pointer(5, PointerPhase::Up, r.x + r.w / 2, r.y + r.h / 2);
            return;
        }
        ADD_FAILURE() << "no key " << label;
    }
    float sliderValue() {
        for (const engine::ComponentRec& c : e->object(e->findObject("volume"))->comps)
            if (auto* st = std::get_if<engine::SliderState>(&c.state)) return st->value;
        return -1;
    }
    bool markerShown() { return e->object(e->findObject("marker"))->activeSelf; }
    /// The values of the field's `text` lines, in order.
    std::vector<std::string> typed() {
        std::vector<std::string> out;
        const std::string head = R"("ev":"text","obj":"field","value":")";
        for (const std::string& l : fx.lines()) {
            const size_t at = l.find(head);
            if (at != std::string::npos) out.push_back(l.substr(at + head.size(), l.size() - at - head.size() - 2));
        }
        return out;
    }
};

TEST_F(Widgets, SliderFollowsTheFingerAlongItsWidthAndRunsItsBindingsOnChange) {
    struct Case { PointerPhase phase; float x, y, value; };
    // The finger stays the slider's wherever it wanders until it lifts.
    const Case cases[] = {
        {PointerPhase::Down, 200, 620, 2.5f}, {PointerPhase::Move, 400, 620, 7.5f},
        {PointerPhase::Move, 900, 100, 10},   {PointerPhase::Move, 20, 620, 0},
        {PointerPhase::Up, 300, 620, 5},
    };
    fx.run(1, [&](int64_t) { finger(1, cases[0].phase, cases[0].x, cases[0].y); });
    EXPECT_FLOAT_EQ(sliderValue(), 2.5f);
    EXPECT_FALSE(markerShown()) << "the binding ran on the change";
    for (const Case& c : cases) {
        finger(1, c.phase, c.x, c.y);
        EXPECT_FLOAT_EQ(sliderValue(), c.value) << c.x;
    }
    // Lifted: a later move of that finger no longer slides.
    finger(1, PointerPhase::Move, 480, 620);
    EXPECT_FLOAT_EQ(sliderValue(), 5);
}

TEST_F(Widgets, SliderBindingsRunOnlyWhenTheValueChanges) {
    finger(1, PointerPhase::Down, 100, 620);  // already at min: no change
    EXPECT_TRUE(markerShown());
    finger(1, PointerPhase::Move, 50, 620);
    EXPECT_TRUE(markerShown());
    finger(1, PointerPhase::Move, 101, 620);
    EXPECT_FALSE(markerShown());
}

TEST_F(Widgets, TapOnTheFieldOpensTheKeyboardWhoseKeysTypeAtOnce) {
    EXPECT_FALSE(pc().keyboardOpen());
    finger(0, PointerPhase::Down, 800, 630);
    EXPECT_FALSE(pc().keyboardOpen()) << "opens on the tap's release";
    finger(0, PointerPhase::Up, 800, 630);
    ASSERT_TRUE(pc().keyboardOpen());
    EXPECT_EQ(pc().keyboardTarget(), e->findObject("field"));
    fx.run(1, [&](int64_t) {
        key("h");
        key("shift");
        EXPECT_TRUE(pc().shiftOn());
        key("i");
        EXPECT_FALSE(pc().shiftOn()) << "shift holds for one letter";
        key("shift");
        key("7");
        key("space");
        key("x");
        EXPECT_FALSE(pc().shiftOn()) << "the letter after the digit took the shift";
        key("<-");
    });
    EXPECT_EQ(typed(), (std::vector<std::string>{"h", "hI", "hI7", "hI7 ", "hI7 X", "hI7 "}));
    // The keyboard covers the widgets beneath it.
    EXPECT_FALSE(e->keyDown("E"));
    key("done");
    EXPECT_FALSE(pc().keyboardOpen());
    fx.run(1, [&](int64_t) { key("q"); });
    EXPECT_EQ(typed().size(), 6u) << "closed: the strip is the widgets' again";
    EXPECT_TRUE(e->keyDown("E"));
}

TEST_F(Widgets, BackspaceOnAnEmptyFieldWritesNothingAndDropsWholeCharacters) {
    tap(800, 630);
    key("<-");
    EXPECT_TRUE(typed().empty());
    e->inputType("field", "a\xC3\xA9");  // "aé": two bytes for the last character
    key("<-");
    EXPECT_EQ(typed().back(), "a");
}

TEST_F(Widgets, TheKeyboardClosesWhenItsFieldIsHidden) {
    tap(800, 630);
    ASSERT_TRUE(pc().keyboardOpen());
    fx.run(1, [&](int64_t) { e->inputCall("hider", "Probe", "Hide", engine::ActionArg{}); });
    fx.run(1);
    EXPECT_FALSE(pc().keyboardOpen());
    key("a");
    e->inputText("b");
    EXPECT_TRUE(typed().empty());
}

TEST_F(Widgets, TypedTextGoesIntoTheFocusedFieldACharacterAtATime) {
    tap(800, 630);
    fx.run(1, [&](int64_t) { e->inputText("H\xC3\xA9!"); });
    EXPECT_EQ(typed(), (std::vector<std::string>{"H", "H\xC3\xA9", "H\xC3\xA9!"}));
    // Backspace drops the whole last character; the key still reaches scripts.
    fx.run(1, [&](int64_t) {
        e->inputKeyboard("backspace");
        e->inputKeyboard("backspace");
        EXPECT_TRUE(e->keyboardDown("backspace"));
    });
    EXPECT_EQ(typed().back(), "H");
    for (const char* close : {"return", "keypad enter"}) {
        tap(800, 630);
        ASSERT_TRUE(pc().keyboardOpen());
        e->inputKeyboard(close);
        EXPECT_FALSE(pc().keyboardOpen()) << close;
    }
    // Closed: typing, backspace and return go nowhere, and keys are still keys.
    const size_t before = typed().size();
    fx.run(1, [&](int64_t) {
        e->inputText("zz");
        e->inputKeyboard("backspace");
        e->inputKeyboard("f");
        EXPECT_TRUE(e->keyboardDown("f"));
    });
    EXPECT_EQ(typed().size(), before);
}

TEST_F(Widgets, TypedControlCharactersAndBrokenSequencesAreDropped) {
    struct Case { const char* in; const char* kept; };
    const Case cases[] = {
        {"a\tb\nc\r", "abc"},                     // C0 controls
        {"\x1b[A\x7f", "[A"},                     // Escape, DEL
        {"x\xC2\x85y\xC2\xA0", "xy\xC2\xA0"},      // C1 NEL dropped, no-break space kept
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // four bytes, beyond the plane
        {"\xFFq\xE2\x82", "q"},                    // a stray byte, a cut-off sequence
        {"\xC0\xAFr\xED\xA0\x80", "r"},            // overlong, a surrogate
    };
    tap(800, 630);
    for (const Case& c : cases) {
        e->inputType("field", "");
        e->inputText(c.in);
        const engine::ComponentRec* f = nullptr;
        for (const engine::ComponentRec& r : e->object(e->findObject("field"))->comps)
            if (std::holds_alternative<engine::TextInputState>(r.state)) f = &r;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(std::get<engine::TextInputState>(f->state).text, c.kept) << c.in;
    }
}

TEST_F(Widgets, AButtonIsHeldWhileAFingerIsOnIt) {
    const uint32_t btn = e->findObject("btn");
    finger(2, PointerPhase::Down, 150, 530);
    EXPECT_TRUE(pc().held(btn));
    finger(2, PointerPhase::Move, 600, 200);
    EXPECT_TRUE(pc().held(btn)) << "the finger stays the button's";
    finger(2, PointerPhase::Up, 600, 200);
    EXPECT_FALSE(pc().held(btn));
}

struct WideWidgets : Widgets {
    void SetUp() override { open(2560, 900); }  // s = 1.25, keyboard centred
};

TEST_F(WideWidgets, KeysScaleAndCentreAcrossTheBottom) {
    const engine::KeyboardKey& k = engine::PlayerControls::keyboardKeys().front();
    const engine::ScreenRect r = engine::PlayerControls::keyboardOnScreen(k.rect, 2560, 900);
    EXPECT_FLOAT_EQ(r.x, left + k.rect.x * 1.25f);
    EXPECT_FLOAT_EQ(r.w, k.rect.w * 1.25f);
    tap(800, 630);
    key("z");
    key("9");
    EXPECT_EQ(typed(), (std::vector<std::string>{"z", "z9"}));
}

}  // namespace
}  // namespace dusk::test
