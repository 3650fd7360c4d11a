// Ambience: the day and night volumes flip the sky, the light and the
// birdsong both ways, whoever enters (a thrown box too); the horror sound
// takes over for good; the music waits its delay in game time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/levelflow/flow_scene.h"

namespace dusk::test {
namespace {

// `vol` (10 m ahead) turns the level to night; `dayVol` (10 m behind),
// hidden by day, turns it back.
FlowScene dayNight() {
    const char* pair = R"("day": "sky_day", "night": "sky_night", "GameLight": "sun", "Trigger_1": "vol",
                          "Trigger_2": "dayVol", "bird_Sound_Normal": "birds")";
    FlowScene s{"SkyboxChanger", pair, {}, {}};
    s.top = R"("settings": { "skybox": "sky_day" }, "materials": {
        "sky_day": { "kind": "skybox", "top": [0.3, 0.5, 0.9, 1] }, "sky_night": { "kind": "skybox", "top": [0, 0, 0.1, 1] } },)";
    s.objects = std::string(R"({ "id": "sun", "components": [ { "type": "Light", "kind": "directional", "intensity": 0.8 } ] },
      { "id": "birds", "components": [ { "type": "AudioSource", "loop": true } ] },
      { "id": "dayVol", "active": false, "position": [0, 1, -10], "components": [
        { "type": "BoxCollider", "size": [2, 2, 2], "trigger": true },
        { "script": "SkyboxChanger1", "fields": { )") + pair + " } } ] },";
    return s;
}

std::vector<std::string> toNight(int f) {
    return {"{\"f\":" + std::to_string(f) + R"(,"ev":"skybox","material":"sky_night"})",
            "{\"f\":" + std::to_string(f) + R"(,"ev":"light","obj":"sun","intensity":0})", at(f, "vol=false"),
            at(f, "dayVol=true"), "{\"f\":" + std::to_string(f) + R"(,"ev":"audio","op":"stop","obj":"birds","clip":null,"volume":1})"};
}
std::vector<std::string> toDay(int f) {
    return {"{\"f\":" + std::to_string(f) + R"(,"ev":"skybox","material":"sky_day"})",
            "{\"f\":" + std::to_string(f) + R"(,"ev":"light","obj":"sun","intensity":1.3})", at(f, "vol=true"),
            at(f, "dayVol=false"), "{\"f\":" + std::to_string(f) + R"(,"ev":"audio","op":"play","obj":"birds","clip":null,"volume":1})"};
}

TEST(LevelflowDayNight, WalkingAndThrowingThroughThePairFlipsBothWays) {
    // The player walks into the night, a thrown box brings the day back, and
    // the player turns it to night again; standing in a volume that has just
    // switched itself off changes nothing more.
    RunResult r = runFlow(dayNight(),
                          std::string("@2 ") + kPlayerIn + "\n@4 " + kPlayerOut + "\n@6 put box 0 1 -10\n@8 " + kBoxOut +
                              "\n@10 " + kPlayerIn + "\n",
                          14);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> want = toNight(2);
    // The moved box is found in the volume at the next physics step.
    for (const std::string& l : toDay(7)) want.push_back(l);
    for (const std::string& l : toNight(10)) want.push_back(l);
    EXPECT_TRUE(r.inOrder(want)) << r.dump();
    EXPECT_EQ(r.grep("\"ev\":\"skybox\"").size(), 3u) << r.dump();
    EXPECT_EQ(r.grep("\"ev\":\"audio\"").size(), 3u) << r.dump();
}

TEST(LevelflowAmbience, TheHorrorSoundTakesOverTheBirdsongForGood) {
    const FlowScene s{"OnTriggerEnterStatus", R"("AudioBird": "bird", "AudioHorror": "horror")", {"bird"}, {"horror"}};
    RunResult r = runFlow(s, std::string("@2 ") + kBoxIn + "\n@3 " + kBoxOut + "\n@4 " + kPlayerIn + "\n", 6);
    EXPECT_EQ(r.grep("\"ev\":\"active\""), allAt(2, {"bird=false", "horror=true"})) << r.dump();
}

TEST(LevelflowAmbience, TheMusicStartsOnceItsDelayHasPassed) {
    struct Case {
        const char* delay;  // JSON value, or empty for the class's 2 s
        int frame;          // at 1/4 s a frame
    };
    for (const Case c : {Case{"", 7}, Case{"0.5", 1}, Case{"0", 0}, Case{"-1", 0}}) {
        FlowScene s{"MusicController",
                    std::string(R"("audioSource": "music")") + (*c.delay ? std::string(R"(, "delay": )") + c.delay : ""),
                    {},
                    {"music"}};
        RunResult r = runFlow(s, "", 10, {}, {"--dt", "0.25"});
        EXPECT_EQ(r.grep("\"ev\":\"active\""), (std::vector<std::string>{at(c.frame, "music=true")}))
            << c.delay << "\n" << r.dump();
    }
}

}  // namespace
}  // namespace dusk::test
