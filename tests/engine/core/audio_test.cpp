// Audio sources in the engine model: every call writes its line, playOnAwake
// starts a source each time its object is shown, hiding writes only `active`.

#include <gtest/gtest.h>

#include "tests/engine/core/engine_fixture.h"
#include "tests/support/harness.h"

namespace dusk::test {
namespace {

TEST(Audio, SourcesWriteEveryCallAndStartOnAwake) {
    SceneFixture fx;
    fx.addScene("A", R"({ "format": 1, "name": "A",
      "clips": { "whisper": "sounds/whisper.wav", "thud": "sounds/thud.wav" },
      "objects": [
        { "id": "menu", "components": [ { "script": "Menu", "fields": { "MenuPanel": "box", "LoadingPanel": "box" } } ] },
        { "id": "box", "components": [ { "type": "AudioSource", "clip": "whisper", "volume": 0.5, "playOnAwake": true } ] },
        { "id": "mute", "components": [ { "type": "AudioSource" } ] } ] })");
    fx.addFile("sounds/whisper.wav", "RIFF");
    fx.addFile("sounds/thud.wav", "RIFF");
    // Menu.Play hides MenuPanel (box) and shows LoadingPanel (box again).
    RunResult r = fx.run("A", "@2 call menu Menu Play\n@3 call menu Menu Play\n", {"--frames", "4"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> audio = r.grep("\"ev\":\"audio\"");
    std::vector<std::string> want = {
        R"({"f":0,"ev":"audio","op":"play","obj":"box","clip":"whisper","volume":0.5})",
        R"({"f":2,"ev":"audio","op":"play","obj":"box","clip":"whisper","volume":0.5})",
        R"({"f":3,"ev":"audio","op":"play","obj":"box","clip":"whisper","volume":0.5})",
    };
    EXPECT_EQ(audio, want) << r.dump();
    // Hidden and shown again inside one action: `active` both ways, no `stop`.
    EXPECT_TRUE(r.inOrder({R"({"f":2,"ev":"active","obj":"box","value":false})",
                           R"({"f":2,"ev":"active","obj":"box","value":true})"}));
}

}  // namespace
}  // namespace dusk::test


namespace dusk::test {
namespace {

TEST(Audio, TheSoundOutputIsHandedWhatActuallySounds) {
    EngineFixture fx;
    fx.scenes.add("A", R"({ "format": 1, "name": "A", "clips": { "hum": "hum.wav" }, "objects": [
      { "id": "a", "components": [ { "type": "AudioSource", "clip": "hum", "playOnAwake": true } ] },
      { "id": "b", "active": false, "components": [ { "type": "AudioSource", "clip": "hum", "playOnAwake": true } ] },
      { "id": "c", "components": [ { "type": "AudioSource", "clip": "hum", "playOnAwake": true, "enabled": false } ] } ] })");
    fx.open("A");
    // Nothing is kept until the player asks: run plays nothing.
    EXPECT_TRUE(fx.engine->takeAudioEvents().empty());
    fx.engine->keepAudioEvents(true);
    fx.run(1, [&](int64_t) { fx.engine->setActive(fx.engine->findObject("b"), true); });
    auto events = fx.engine->takeAudioEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, engine::Engine::AudioEvent::Kind::Play);
    EXPECT_EQ(events[0].object, fx.engine->findObject("b"));
    EXPECT_EQ(events[0].clip, "hum");
    EXPECT_TRUE(fx.engine->takeAudioEvents().empty());
}

}  // namespace
}  // namespace dusk::test
