// The player's sound, heard through a loopback device over a tiny engine
// scene: what the engine says sounds must be heard, and nothing more.

#include "app/play_audio.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_scripts.h"
#include "app/play.h"
#include "engine/store/store.h"
#include "engine/trace/trace.h"

namespace dusk::app {
namespace {

namespace fs = std::filesystem;
using namespace dusk::engine;

// A 16-bit mono WAV of a 441 Hz sine at half scale.
void writeSineWav(const fs::path& path, double seconds) {
    constexpr int kRate = 44100;
    // The count truncates to whole samples: 1.0 s gives 44100 of them, 0.2 s gives 8820.
    const auto frames = static_cast<uint32_t>(seconds * kRate);
    std::vector<int16_t> pcm(frames);
    // At 44100 samples a second a 441 Hz cycle is exactly 100 samples, so a one-second clip ends
    // on a whole cycle and loops without a jump. The peak of 0.5 makes its RMS about 0.35, the
    // level to hold the tests' thresholds against.
    for (uint32_t f = 0; f < frames; ++f)
        pcm[f] = static_cast<int16_t>(std::lround(0.5 * 32767 * std::sin(2 * 3.14159265358979 * 441 * f / kRate)));
    // Both helpers write the number's bytes as they lie in memory, which gives the little-endian
    // fields WAV needs on a little-endian machine.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    const auto bytes = static_cast<uint32_t>(pcm.size() * 2);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining headers plus the
    // samples, so 88236 for one second.
    u32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes: PCM, one channel, the sample rate, bytes a second, bytes a
    // sample frame, bits a sample. The last three must agree with the int16_t samples.
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, kRate);
    u32(o, kRate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, bytes);
    o.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

// Each test writes its scene through open() and then steps it with frame(); time passes for the
// engine and for the sound only inside frame(), so no test waits on a real clock.
class PlayAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folders.
        dir_ = fs::temp_directory_path() / ("dusk_play_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "scenes");
        fs::create_directories(dir_ / "sounds");
        writeSineWav(dir_ / "sounds" / "hum.wav", 1.0);
        registerGameScripts(registry_);
        options_.contentDir = dir_;
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// Opens `json` in an engine and a loopback PlayAudio over it.
    void open(const std::string& json) {
        // The temporary stream closes at the end of this statement, so the whole scene is on disk
        // before loadScene reads it. A second open() in one test overwrites the same file.
        std::ofstream(dir_ / "scenes" / "A.json") << json;
        SceneLoadResult r = loadScene("A", registry_, options_);
        ASSERT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors[0].text());
        scene_ = std::make_shared<const SceneDesc>(std::move(*r.scene));
        source_ = makeFileSceneSource(registry_, options_);
        StoreOpenResult s = engine::Store::open(":memory:");
        ASSERT_TRUE(s.ok());
        store_ = std::move(s.store);
        engine_ = std::make_unique<Engine>(registry_, *source_, *store_, trace_, EngineOptions{});
        // Set before the scene opens, so it already holds while the scene's objects start.
        engine_->keepAudioEvents(true);
        engine_->open(scene_);
        audio_ = std::make_unique<PlayAudio>(dir_, log_);
        ASSERT_EQ(audio_->open({audio::DeviceKind::Loopback}), "");
    }

    /// One engine frame (running `during` inside it), the sound update, then
    /// the RMS of the next tenth of a second heard.
    double frame(const std::function<void()>& during = {}) {
        // The order matters: a change made by `during` belongs to this frame, and the sound update
        // sees the finished frame before anything is rendered. That is why a test can expect
        // silence from the same call that hides an object.
        engine_->beginFrame(1.0 / 60);
        if (during) during();
        engine_->finishFrame();
        audio_->update(*engine_);
        std::vector<float> out;
        // Each call moves the game on by 1/60 s but the sound by 1/10 s, so sound runs six times
        // as fast as the game here.
        EXPECT_EQ(audio_->output().render(4410, out), "");
        double sum = 0;
        for (float v : out) sum += static_cast<double>(v) * v;
        return out.empty() ? 0 : std::sqrt(sum / static_cast<double>(out.size()));
    }

    // Members are destroyed in reverse order: the audio goes before the log and the engine, and
    // the engine before the trace, store, source and registry it was built on. Keep that order
    // when adding fields.
    fs::path dir_;
    Registry registry_;
    SceneLoadOptions options_;
    std::shared_ptr<const SceneDesc> scene_;
    std::unique_ptr<SceneSource> source_;
    std::unique_ptr<engine::Store> store_;
    TraceSink trace_;
    std::unique_ptr<Engine> engine_;
    std::ostringstream log_;
    std::unique_ptr<PlayAudio> audio_;
};

TEST_F(PlayAudioTest, PlayOnAwakeIsHeardUntilItsObjectIsHidden) {
    open(R"({ "format": 1, "name": "A",
      "clips": { "hum": "sounds/hum.wav", "gone": "sounds/gone.wav" },
      "objects": [
        { "id": "cam", "position": [0, 0, -2], "components": [ { "type": "Camera" } ] },
        { "id": "box", "components": [ { "type": "AudioSource", "clip": "hum", "loop": true, "playOnAwake": true } ] },
        { "id": "quiet", "components": [ { "type": "AudioSource", "clip": "gone", "playOnAwake": true } ] } ] })");
    EXPECT_GT(frame(), 0.05);
    EXPECT_GT(frame(), 0.05);
    // The hidden object's loop must stop within this very update; 1e-4 is about three steps of a
    // 16-bit sample.
    EXPECT_LT(frame([&] { engine_->setActive(engine_->findObject("box"), false); }), 1e-4);
    EXPECT_LT(frame(), 1e-4);
    // The missing file is one line, read once; its source sounds nothing.
    const std::string log = log_.str();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("gone.wav"), std::string::npos) << log;
}

TEST_F(PlayAudioTest, OnlyRegularFilesInsideTheContentArePlayed) {
    // A FIFO would block the game in its read; a link may lead anywhere.
    ASSERT_EQ(mkfifo((dir_ / "sounds" / "pipe.wav").c_str(), 0600), 0);
    // The name is appended to the folder's own path, so the file lands beside the content folder,
    // where TearDown doesn't reach it.
    const fs::path outside = dir_.string() + "_outside.wav";
    // A playable file, so silence can only come from refusing the link and not from failing to
    // decode it.
    writeSineWav(outside, 1.0);
    fs::create_symlink(outside, dir_ / "sounds" / "away.wav");
    open(R"({ "format": 1, "name": "A", "clips": { "pipe": "sounds/pipe.wav", "away": "sounds/away.wav" },
      "objects": [
        { "id": "cam", "position": [0, 0, -2], "components": [ { "type": "Camera" } ] },
        { "id": "a", "components": [ { "type": "AudioSource", "clip": "pipe", "playOnAwake": true } ] },
        { "id": "b", "components": [ { "type": "AudioSource", "clip": "away", "loop": true, "playOnAwake": true } ] } ] })");
    EXPECT_LT(frame(), 1e-4);
    // Removed only after the frame, since the link must still lead to a real file when the sound
    // is looked up.
    fs::remove(outside);
    const std::string log = log_.str();
    EXPECT_NE(log.find("pipe.wav: not a regular file"), std::string::npos) << log;
    EXPECT_NE(log.find("away.wav: leads outside the content folder"), std::string::npos) << log;
}

TEST_F(PlayAudioTest, TheListenerIsTheDrawingCamera) {
    // The last enabled camera in scene order is drawn, so it is the one that hears.
    open(R"({ "format": 1, "name": "A", "clips": { "hum": "sounds/hum.wav" },
      "objects": [
        { "id": "near", "position": [0, 0, -0.5], "components": [ { "type": "Camera" } ] },
        { "id": "far", "position": [0, 0, -40], "components": [ { "type": "Camera" } ] },
        { "id": "box", "components": [ { "type": "AudioSource", "clip": "hum", "loop": true, "playOnAwake": true } ] } ] })");
    const double farLevel = frame();
    const double nearLevel = frame([&] { engine_->setActive(engine_->findObject("far"), false); });
    // Without this floor, a silent far camera would let the ratio below pass on almost any near
    // level.
    EXPECT_GT(farLevel, 1e-4);
    EXPECT_GT(nearLevel, farLevel * 5);
}

TEST_F(PlayAudioTest, TheLevelsAmbienceLoopsAtTheListenerAndAMissingOneIsSaidOnce) {
    open(R"({ "format": 1, "name": "A", "settings": { "ambience": "sounds/hum.wav", "ambienceVolume": 0.8 },
      "objects": [ { "id": "cam", "position": [0, 0, -40], "components": [ { "type": "Camera" } ] } ] })");
    // Far from everything and past the clip's one second: still heard, at full level.
    for (int f = 0; f < 15; ++f) EXPECT_GT(frame(), 0.1) << f;
    EXPECT_NE(audio_->ambienceSource(), 0u);
    // The log is kept across open() calls, so it must be empty here for the count of one line
    // below to belong to the second scene.
    EXPECT_EQ(log_.str(), "");

    open(R"({ "format": 1, "name": "A", "settings": { "ambience": "sounds/none.wav" },
      "objects": [ { "id": "cam", "components": [ { "type": "Camera" } ] } ] })");
    for (int f = 0; f < 3; ++f) EXPECT_LT(frame(), 1e-4);
    const std::string log = log_.str();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("none.wav"), std::string::npos) << log;
}

TEST_F(PlayAudioTest, FootstepsAreHeardWhileThePlayerWalksAndNotWhileItStands) {
    // The scene declares no clips, so the footsteps find these files by name.
    for (const char* take : {"step_wood.wav", "step_wood_2.wav", "step_wood_3.wav", "step_wood_4.wav"})
        writeSineWav(dir_ / "sounds" / take, 0.2);
    open(R"({ "format": 1, "name": "A", "objects": [
        { "id": "floor", "position": [0, -0.5, 0], "scale": [40, 1, 40], "components": [ { "type": "BoxCollider" } ] },
        { "id": "player", "position": [0, 0.905, 0],
          "components": [ { "type": "CharacterBody" }, { "type": "FirstPersonController" } ],
          "children": [ { "id": "cam", "position": [0, 0.7, 0], "components": [ { "type": "Camera" } ] } ] } ] })");
    double loudest = 0;
    // One second of game time standing still, the first frames on the floor included, must give no
    // step.
    for (int f = 0; f < 60; ++f) loudest = std::max(loudest, frame());
    EXPECT_EQ(audio_->footstepCount(), 0u);
    EXPECT_LT(loudest, 1e-4);
    // `loudest` carries over from standing, but it was just checked to be under 1e-4, so a level
    // above 0.02 must come from walking.
    for (int f = 0; f < 60; ++f) loudest = std::max(loudest, frame([&] { engine_->inputMove(0, 1); }));
    EXPECT_GE(audio_->footstepCount(), 1u);
    EXPECT_GT(loudest, 0.02);
    EXPECT_EQ(log_.str(), "");
}

}  // namespace
}  // namespace dusk::app
