// Sound output, heard through a loopback device: the tests mix real samples
// and measure them, per channel, over windows of whole sine cycles.

#include "engine/audio_out/sound_output.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace dusk::audio {
namespace {

// The default device in these tests is OpenAL's null driver: no sound card
// needed. Set before the first OpenAL call reads its configuration.
const bool kNullDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

// Shared by the WAV files, the loopback device and the frame counts, so a stretch of seconds means
// the same number of frames in each. One cycle of the 441 Hz sine is 100 frames.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Writes a 16-bit PCM WAV of a 441 Hz sine (100 whole cycles a second).
void writeSineWav(const std::filesystem::path& path, double seconds, int channels = 1, double amplitude = 0.5) {
    // Zero seconds gives zero frames: a file with a complete header and no samples, which the
    // bad-file test relies on.
    auto frames = static_cast<uint32_t>(seconds * kRate);
    std::vector<int16_t> pcm;
    for (uint32_t f = 0; f < frames; ++f) {
        // Scaling by 32767 keeps amplitudes up to 1 within int16_t; the default 0.5 peaks at about
        // 16384.
        auto v = static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * kPi * 441 * f / kRate)));
        // Samples are interleaved and each channel gets the same value, so a stereo file is evenly
        // balanced before any panning.
        for (int c = 0; c < channels; ++c) pcm.push_back(v);
    }
    // Writes the bytes in the machine's own order, which matches WAV's little-endian fields on a
    // little-endian host.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    auto bytes = static_cast<uint32_t>(pcm.size() * 2);
    o.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8
    // for the data chunk's header, then the samples. A mono clip of 4410 frames has 8820 sample
    // bytes and stores 8856.
    u32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);
    u16(o, static_cast<uint16_t>(channels));
    u32(o, kRate);
    // Bytes per second, then bytes per frame: for stereo 176400 and 4.
    u32(o, static_cast<uint32_t>(kRate * channels * 2));
    u16(o, static_cast<uint16_t>(channels * 2));
    u16(o, 16);
    o.write("data", 4);
    u32(o, bytes);
    o.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

// RMS levels of the two output channels. both() averages their power, not their values: 0.3 and
// 0.4 give about 0.354.
struct Levels {
    double left = 0, right = 0;
    double both() const { return std::sqrt((left * left + right * right) / 2); }
};

class SoundOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kNullDriver);
        // The test's name is part of the path, so tests of this fixture don't overwrite each
        // other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("dusk_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run that ended before TearDown may have left under the same name.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        writeSineWav(dir_ / "long.wav", 2.0);
        writeSineWav(dir_ / "short.wav", 0.1);
        writeSineWav(dir_ / "stereo.wav", 2.0, 2);
        // The device is opened before any clip is loaded. Both calls return an error text that is
        // empty on success, and a failure here stops the test before it measures anything.
        ASSERT_EQ(out_.open({DeviceKind::Loopback, kRate}), "");
        ASSERT_EQ(out_.loadClip("long", (dir_ / "long.wav").string()), "");
        ASSERT_EQ(out_.loadClip("short", (dir_ / "short.wav").string()), "");
        ASSERT_EQ(out_.loadClip("stereo", (dir_ / "stereo.wav").string()), "");
    }
    void TearDown() override {
        out_.close();
        std::filesystem::remove_all(dir_);
    }

    // RMS of each channel over the next `seconds` of mixed output.
    Levels listen(double seconds) {
        std::vector<float> buf;
        auto frames = static_cast<size_t>(seconds * kRate);
        // Rendering is what moves the loopback device's time on. Each listen continues where the
        // last one ended, however long the test itself takes to run.
        EXPECT_EQ(out_.render(frames, buf), "");
        Levels l;
        for (size_t f = 0; f < frames; ++f) {
            // The buffer is interleaved stereo: frame f has its left sample at 2f and its right
            // one at 2f + 1.
            l.left += double(buf[2 * f]) * buf[2 * f];
            l.right += double(buf[2 * f + 1]) * buf[2 * f + 1];
        }
        // Divides by the frame count, so `seconds` must cover at least one frame.
        l.left = std::sqrt(l.left / double(frames));
        l.right = std::sqrt(l.right / double(frames));
        return l;
    }
    // Lets gain ramps and voice starts settle before a measurement.
    void settle() { listen(0.03); }

    // The fixed id 7 is what the tests pass to isSounding, to one-shots over a source and to the
    // restart list. Fields not set here keep their defaults.
    static SourceFrame source(const std::string& clip, bool playing, float volume = 1) {
        SourceFrame s;
        s.id = 7;
        s.clip = clip;
        s.playing = playing;
        s.volume = volume;
        s.position = {0, 0, 1};  // straight ahead, at the full-volume distance
        return s;
    }

    std::filesystem::path dir_;
    // Keeps its voices from one update to the next. Each update hands over the full list of
    // sources, so leaving one out stops it.
    SoundOutput out_;
    // The default pose is at the origin and faces +z with +x on its right, as the position test
    // shows.
    ListenerPose ear_;
};

// Far below the clips' own level: a sine of amplitude 0.5 has an RMS of about 0.354.
constexpr double kSilent = 1e-4;

TEST_F(SoundOutputTest, APlayingSourceSoundsAndEachWayOfStoppingSilencesIt) {
    enum class Stop { Flag, Removed, StopAll };
    // Only about 0.13 s of the 2 s clip has played when it is stopped, so the silence measured
    // afterwards can't be the clip running out.
    for (Stop how : {Stop::Flag, Stop::Removed, Stop::StopAll}) {
        SCOPED_TRACE(static_cast<int>(how));
        out_.update(ear_, {source("long", false)});
        EXPECT_LT(listen(0.1).both(), kSilent) << "nothing before play";
        out_.update(ear_, {source("long", true)});
        settle();
        EXPECT_GT(listen(0.1).both(), 0.1);
        EXPECT_TRUE(out_.isSounding(7));

        if (how == Stop::Flag) out_.update(ear_, {source("long", false)});
        if (how == Stop::Removed) out_.update(ear_, {});
        if (how == Stop::StopAll) out_.stopAll();
        settle();
        EXPECT_LT(listen(0.1).both(), kSilent);
        EXPECT_FALSE(out_.isSounding(7));
        // Still listed as playing after stopAll: it stays quiet until started again.
        if (how == Stop::StopAll) {
            // The playing flag was already set before stopAll, so this update brings no change
            // from stopped to playing, and the flag alone must not start the sound again.
            out_.update(ear_, {source("long", true)});
            EXPECT_LT(listen(0.1).both(), kSilent);
        }
        // Drops the source, so the next way of stopping starts without it.
        out_.update(ear_, {});
    }
    EXPECT_TRUE(out_.takeErrors().empty());
}

TEST_F(SoundOutputTest, VolumeScalesTheLevel) {
    out_.update(ear_, {source("long", true, 1)});
    settle();
    // The other levels are compared as ratios to this one, so a fixed gain in the mixer cancels
    // out.
    double full = listen(0.1).both();
    ASSERT_GT(full, 0.1);
    for (float volume : {0.5f, 0.25f, 0.0f}) {
        // The same source keeps playing and only its volume changes, so this covers a change made
        // to a sounding voice. All four measurements fit well within the 2 s clip.
        out_.update(ear_, {source("long", true, volume)});
        settle();
        EXPECT_NEAR(listen(0.1).both() / full, volume, 0.02) << volume;
    }
}

TEST_F(SoundOutputTest, AnOggVorbisClipPlaysAtItsLevel) {
    // The sine of long.wav at half its amplitude, compressed: it sounds at half the level.
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    const std::string path = (dir_ / "long.ogg").string();
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    // Skips rather than fails, as OGG support depends on how libsndfile was built. A null handle
    // asks sf_strerror about the open that just failed.
    if (!f) GTEST_SKIP() << "this libsndfile writes no OGG: " << sf_strerror(nullptr);
    std::vector<float> pcm(2 * kRate);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.25f * static_cast<float>(std::sin(2 * kPi * 441 * double(i) / kRate));
    // The file is mono, so its frame count equals the number of samples.
    ASSERT_EQ(sf_writef_float(f, pcm.data(), static_cast<sf_count_t>(pcm.size())), static_cast<sf_count_t>(pcm.size()));
    // Closing finishes the file, so it has to come before the clip is loaded from it.
    sf_close(f);
    ASSERT_EQ(out_.loadClip("ogg", path), "");

    out_.update(ear_, {source("long", true)});
    settle();
    const double wav = listen(0.2).both();
    // The id stays 7 while the clip changes, so the update must switch a playing source over to
    // the new sound.
    out_.update(ear_, {source("ogg", true)});
    settle();
    // Amplitude 0.25 against 0.5 gives the ratio 0.5; the margin leaves room for lossy
    // compression.
    EXPECT_NEAR(listen(0.2).both() / wav, 0.5, 0.03);
}

TEST_F(SoundOutputTest, ALoopingSourceOutlastsItsClipAndAPlainOneFallsSilent) {
    for (bool loop : {true, false}) {
        SourceFrame s = source("short", true);
        s.loop = loop;
        // A different id in each round keeps the plain source from being taken for the looping
        // one.
        s.id = loop ? 1 : 2;
        out_.update(ear_, {s});
        listen(0.2);  // twice the clip's length
        double later = listen(0.1).both();
        if (loop) {
            EXPECT_GT(later, 0.1);
        } else {
            EXPECT_LT(later, kSilent);
        }
        EXPECT_EQ(out_.isSounding(s.id), loop);
        out_.update(ear_, {});
    }
}

TEST_F(SoundOutputTest, APlayCallRestartsAFinishedClip) {
    SourceFrame s = source("short", true);
    out_.update(ear_, {s});
    listen(0.2);
    ASSERT_FALSE(out_.isSounding(7));
    out_.update(ear_, {s});  // still playing in the model, no new call: stays quiet
    EXPECT_LT(listen(0.05).both(), kSilent);
    // The third argument holds one-shots first, then the ids of sources to start again. Here there
    // are no one-shots and source 7 restarts, although its playing flag never changed.
    out_.update(ear_, {s}, {{}, {7}});
    EXPECT_GT(listen(0.05).both(), 0.1);
}

TEST_F(SoundOutputTest, PositionSetsLeftAndRightRelativeToTheListener) {
    // The expected side follows from up x forward, which points right. Facing -x with +y up gives
    // +z. In the moved case the source at x = 7 is 3 to the left of a listener at x = 10, although
    // its own x is positive.
    struct Case {
        const char* name;
        ListenerPose ear;
        Vec3 at;
        bool spatial;
        int louder;  // -1 left, 1 right, 0 even
    } cases[] = {
        {"right", {}, {3, 0, 0}, true, 1},
        {"left", {}, {-3, 0, 0}, true, -1},
        {"facing -x, +z is right", {{0, 0, 0}, {-1, 0, 0}, {0, 1, 0}}, {0, 0, 3}, true, 1},
        {"listener moved past it", {{10, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {7, 0, 0}, true, -1},
        {"not spatial", {}, {3, 0, 0}, false, 0},
    };
    // OpenAL doesn't position buffers with two channels by itself, so the stereo clip checks that
    // it is panned like the mono one.
    for (const char* clip : {"long", "stereo"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(clip) + ": " + c.name);
            SourceFrame s = source(clip, true);
            s.position = c.at;
            s.spatial = c.spatial;
            out_.update(c.ear, {s});
            settle();
            Levels l = listen(0.1);
            // Guards the comparisons below, which would say nothing about two nearly silent
            // channels.
            ASSERT_GT(l.both(), 0.05);
            if (c.louder > 0) {
                EXPECT_GT(l.right, 1.5 * l.left);
            } else if (c.louder < 0) {
                EXPECT_GT(l.left, 1.5 * l.right);
            } else {
                EXPECT_NEAR(l.left / l.right, 1.0, 0.02);
            }
            out_.update(c.ear, {});
        }
    }
}

TEST_F(SoundOutputTest, DistanceFallsOffInverselyBetweenMinAndMax) {
    // The expected gain is minDistance divided by the distance, with the distance first held
    // between min and max. For 4 with min 2 that is 2/4 = 0.5; for 8 with max 4 it is 1/4 = 0.25.
    struct Case {
        float distance, minDistance, maxDistance;
        double gain;
    } cases[] = {
        {1, 1, 50, 1},      // the reference
        {0.5f, 1, 50, 1},   // inside the full-volume distance
        {4, 1, 50, 0.25},   // min / distance
        {4, 2, 50, 0.5},
        {8, 1, 4, 0.25},    // held at max distance
    };
    // This source plays on through all the cases. Seven measurements of 0.13 s take about 0.9 s,
    // so the 2 s clip doesn't end on the way.
    SourceFrame ref = source("long", true);
    out_.update(ear_, {ref});
    settle();
    double full = listen(0.1).both();
    ASSERT_GT(full, 0.1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        SourceFrame s = source("long", true);
        s.position = {0, 0, c.distance};
        s.minDistance = c.minDistance;
        s.maxDistance = c.maxDistance;
        out_.update(ear_, {s});
        settle();
        EXPECT_NEAR(listen(0.1).both() / full, c.gain, 0.02);
    }
    // Far away but not spatial: full volume.
    SourceFrame flat = source("long", true);
    flat.position = {0, 0, 40};
    flat.spatial = false;
    out_.update(ear_, {flat});
    settle();
    EXPECT_NEAR(listen(0.1).both() / full, 1.0, 0.02);
}

TEST_F(SoundOutputTest, AOneShotAtAPointSoundsThereOnceAndEnds) {
    // Source id 0 ties the one-shot to no source, so it sounds at its own position, 3 to the left,
    // with no source listed at all.
    out_.update(ear_, {}, {{OneShot{0, "short", 1, {-3, 0, 0}}}, {}});
    EXPECT_EQ(out_.oneShotCount(), 1u);
    Levels l = listen(0.05);
    EXPECT_GT(l.left, 0.05);
    EXPECT_GT(l.left, 1.5 * l.right);
    // With this, 0.15 s have been rendered, more than the 0.1 s clip lasts, so the next window
    // must be silent.
    listen(0.1);
    EXPECT_LT(listen(0.1).both(), kSilent);
    out_.update(ear_, {});
    EXPECT_EQ(out_.oneShotCount(), 0u);
}

TEST_F(SoundOutputTest, AOneShotOverASourceTakesItsVolumeTimesTheScale) {
    SourceFrame s = source("long", false, 1);  // the source itself is not playing
    // The one-shot names source 7, so it takes that source's volume and place even though the
    // source isn't playing.
    out_.update(ear_, {s}, {{OneShot{7, "long", 1, {}}}, {}});
    settle();
    double full = listen(0.1).both();
    ASSERT_GT(full, 0.1);
    // Ends the first one-shot, which would otherwise still sound during the second measurement.
    out_.stopAll();

    s.volume = 0.5f;
    out_.update(ear_, {s}, {{OneShot{7, "long", 0.5f, {}}}, {}});
    settle();
    // Source volume 0.5 times scale 0.5 gives 0.25 of the full level.
    EXPECT_NEAR(listen(0.1).both() / full, 0.25, 0.02);

    // It follows the source, and goes with it when the source goes.
    s.position = {3, 0, 0};
    // No new one-shot is passed here: the one already sounding has to move to the right with its
    // source.
    out_.update(ear_, {s});
    settle();
    Levels moved = listen(0.1);
    EXPECT_GT(moved.right, 1.5 * moved.left);
    out_.update(ear_, {});
    settle();
    EXPECT_LT(listen(0.1).both(), kSilent);

    // A one-shot on a source that is not listed (hidden) sounds nothing.
    out_.update(ear_, {}, {{OneShot{7, "long", 1, {}}}, {}});
    EXPECT_LT(listen(0.1).both(), kSilent);
    EXPECT_TRUE(out_.takeErrors().empty());
}

TEST_F(SoundOutputTest, ABadFileIsOneErrorAndASilentClip) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // loadClip reads it.
    std::ofstream(dir_ / "garbage.wav") << "this is not a sound";
    writeSineWav(dir_ / "empty.wav", 0);
    for (const char* file : {"missing.wav", "garbage.wav", "empty.wav"}) {
        SCOPED_TRACE(file);
        std::string path = (dir_ / file).string();
        std::string err = out_.loadClip("bad", path);
        // The message must contain the path, so that whoever reads it can tell which file failed.
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_FALSE(out_.hasClip("bad"));
        // Uses the failed clip both as a source and as a one-shot; neither may sound or add a
        // second error.
        out_.update(ear_, {source("bad", true)}, {{OneShot{0, "bad", 1, {}}}, {}});
        EXPECT_LT(listen(0.1).both(), kSilent);
        EXPECT_TRUE(out_.takeErrors().empty()) << "the load already said it";
        out_.update(ear_, {});
    }
    // A clip nobody loaded is reported once, however often it is used.
    out_.update(ear_, {source("nowhere", true)});
    out_.update(ear_, {source("nowhere", true)}, {{OneShot{0, "nowhere", 1, {}}}, {}});
    EXPECT_LT(listen(0.1).both(), kSilent);
    // The unknown clip was asked for three times, twice by the source and once by the one-shot,
    // yet there is one error.
    EXPECT_EQ(out_.takeErrors().size(), 1u);
}

TEST(SoundOutputDeviceTest, OpensTheDefaultDeviceOrSaysWhyAndOnlyLoopbackRenders) {
    ASSERT_TRUE(kNullDriver);
    SoundOutput def;
    std::string err = def.open({DeviceKind::Default});
    ASSERT_EQ(err, "") << "the null driver stands in for a sound card";
    std::vector<float> buf;
    EXPECT_NE(def.render(64, buf), "");
    // A refused render still sizes the buffer for 64 stereo frames, 128 values, so a caller that
    // goes on to read it stays in bounds.
    EXPECT_EQ(buf.size(), 128u);

    SoundOutput bad;
    // A rate of 0 makes open fail, and the object then stays closed for the calls below.
    EXPECT_NE(bad.open({DeviceKind::Loopback, 0}), "");
    EXPECT_FALSE(bad.isOpen());
    EXPECT_NE(bad.loadClip("x", "x.wav"), "");
    bad.update({}, {});  // closed: a no-op, not a crash
}

}  // namespace
}  // namespace dusk::audio
