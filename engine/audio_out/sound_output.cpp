/*
 * Turns each frame's list of sources into OpenAL calls. loadClip() fills buffers; update() then
 * gives listed sources a lasting voice, removes the voices of those no longer listed, and starts
 * one-shots on OpenAL sources of their own. The OpenAL listener stays at the origin, so positions
 * are converted into its frame at each placement. Functions that touch sources or buffers first
 * make this output's context current through use(), and a buffer must be detached from its sources
 * before it is deleted.
 */
#include "engine/audio_out/sound_output.h"

#include "engine/audio_out/clip_loader.h"

#include <AL/al.h>
#include <AL/alc.h>
// The browser's OpenAL has no extensions header and no loopback device.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
// Decides at compile time whether open() and render() contain the loopback code or just return an
// error.
#define DUSK_AL_LOOPBACK 1
#endif

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace dusk::audio {

namespace {

// The map entry exists even when loading failed; that is how bufferFor() tells a silent clip from
// an unknown key.
struct Clip {
    ALuint buffer = 0;  // 0: a silent clip (its file failed to load)
    ALuint mono = 0;    // the mono fold of a stereo clip; 0 when `buffer` is mono
};

struct Voice {
    ALuint source = 0;
    std::string clip;
    ALuint bound = 0;  // the buffer attached now
    // What the model asked for at the last update, not whether OpenAL is sounding: it stays true
    // after a non-looping clip has run out.
    bool wasPlaying = false;
};

struct ShotVoice {
    ALuint source = 0;
    uint64_t follows = 0;  // the source it plays at; 0 for a point
    // Kept because the gain is worked out again from the source's current volume at each update.
    float volumeScale = 1;
};

// The listener's axes, made orthonormal. OpenAL's own frame is right-handed
// (x right, y up, -z ahead) while the world's is x right, y up, z ahead, so
// voices are placed relative to the listener in OpenAL's axes rather than
// handing OpenAL world positions.
struct ListenerFrame {
    Vec3 position, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};

    explicit ListenerFrame(const ListenerPose& p) : position(p.position) {
        Vec3 f = p.forward.normalized();
        if (f.length() == 0) f = {0, 0, 1};
        // With up (0,1,0) and forward (0,0,1) this gives right (1,0,0). A length of 0 means the
        // two were parallel, so another up direction is tried.
        Vec3 r = cross(p.up, f).normalized();
        if (r.length() == 0) r = cross(Vec3{0, 1, 0}, f).normalized();  // up along forward
        if (r.length() == 0) r = cross(Vec3{0, 0, -1}, f).normalized();  // looking straight up or down
        forward = f;
        right = r;
        // Rebuilt rather than copied from the pose, so a tilted up is straightened: forward
        // (0,0,1) with up (0,1,1) ends as up (0,1,0).
        up = cross(f, r);
    }
    // With the default axes, a listener at (0,0,2) and a source at (1,0,5) give (1,0,-3): one unit
    // right and three ahead in OpenAL's terms.
    Vec3 toAl(Vec3 world) const {
        Vec3 d = world - position;
        return {dot(d, right), dot(d, up), -dot(d, forward)};
    }
};

struct Placement {
    Vec3 position;
    bool spatial = true;
    float minDistance = 1, maxDistance = 50;
    float gain = 1;
};

void place(ALuint src, const ListenerFrame& listener, const Placement& p) {
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    if (p.spatial) {
        Vec3 at = listener.toAl(p.position);
        // The distance formula scales by the reference distance, so it is kept above 0. The
        // maximum is then raised to at least this value, so the clamping range cannot be inverted.
        float minD = std::max(p.minDistance, 1e-3f);
        alSource3f(src, AL_POSITION, at.x, at.y, at.z);
        alSourcef(src, AL_REFERENCE_DISTANCE, minD);
        alSourcef(src, AL_MAX_DISTANCE, std::max(p.maxDistance, minD));
        alSourcef(src, AL_ROLLOFF_FACTOR, 1);
    } else {
        // A relative position of zero is the listener itself. Both values are set each time
        // because the same voice may have been spatial a frame ago.
        alSource3f(src, AL_POSITION, 0, 0, 0);
        alSourcef(src, AL_ROLLOFF_FACTOR, 0);
    }
    // OpenAL rejects a negative gain and would keep the previous one.
    alSourcef(src, AL_GAIN, std::max(p.gain, 0.0f));
}

Placement placementOf(const SourceFrame& s, float gain) {
    return {s.position, s.spatial, s.minDistance, s.maxDistance, gain};
}

bool isPlayingState(ALuint src) {
    // The starting value makes a failed query read as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(src, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace

struct SoundOutput::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    DeviceKind kind = DeviceKind::Default;
#ifdef DUSK_AL_LOOPBACK
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
#endif

    std::unordered_map<std::string, Clip> clips;
    std::unordered_map<uint64_t, Voice> voices;
    std::vector<ShotVoice> shots;

    std::vector<std::string> errors;
    std::set<std::string> reportedKeys;
    bool reportedNoVoices = false;

    ~Impl() { close(); }

    // Several outputs may live at once (tests do this), so every entry point
    // makes its own context current first.
    bool use() const { return context && alcMakeContextCurrent(context) == ALC_TRUE; }

    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached.
    // The context is released and destroyed before its device is closed. It also works on a
    // half-opened output, and a second call finds only null pointers and empty lists.
    void close() {
        if (use()) {
            for (auto& [id, v] : voices) alDeleteSources(1, &v.source);
            for (auto& s : shots) alDeleteSources(1, &s.source);
            for (auto& [key, c] : clips) {
                if (c.buffer) alDeleteBuffers(1, &c.buffer);
                if (c.mono) alDeleteBuffers(1, &c.mono);
            }
            alcMakeContextCurrent(nullptr);
        }
        voices.clear();
        shots.clear();
        clips.clear();
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
#ifdef DUSK_AL_LOOPBACK
        renderSamples = nullptr;
#endif
    }

    void report(std::string message) { errors.push_back(std::move(message)); }

    // The buffer a voice plays for `key`, 0 for silence. An unknown key is
    // reported once: the scene names a clip nobody loaded.
    ALuint bufferFor(const std::string& key, bool spatial) {
        if (key.empty()) return 0;
        auto it = clips.find(key);
        if (it == clips.end()) {
            if (reportedKeys.insert(key).second) report("clip '" + key + "' was never loaded: it plays silence");
            return 0;
        }
        // A mono of 0 means that `buffer` is already mono or that the clip is silent, so falling
        // back to `buffer` suits both.
        return spatial && it->second.mono ? it->second.mono : it->second.buffer;
    }

    ALuint newSource() {
        // Clears any older error, which the check below would otherwise blame on alGenSources().
        alGetError();
        ALuint src = 0;
        alGenSources(1, &src);
        if (alGetError() != AL_NO_ERROR) {
            if (!reportedNoVoices) report("out of sound voices: some sounds are not heard");
            // Nothing resets this flag, so the message appears once in the life of the output,
            // even across a reopen.
            reportedNoVoices = true;
            return 0;
        }
        return src;
    }

    // Works in a fixed order: detach a changed clip, bind the right buffer, set loop and
    // placement, then start or stop. A fresh start comes last so that its first samples already
    // have the right gain and position.
    void syncSource(Voice& v, const SourceFrame& s, const ListenerFrame& listener, bool playAsked) {
        if (s.clip != v.clip) {
            // OpenAL does not allow the buffer of a playing source to be changed, so it is stopped
            // first.
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            v.clip = s.clip;
            v.bound = 0;
            v.wasPlaying = false;  // a playing source starts its new clip afresh
        }
        ALuint want = bufferFor(s.clip, s.spatial);
        if (want != v.bound) {
            // Only the spatial switch gets here with a clip bound: carry on
            // from the same point in the other (mono or stereo) buffer.
            bool sounding = isPlayingState(v.source);
            ALfloat offset = 0;
            // Both buffers hold the same frames at the same rate, so an offset in seconds names
            // the same point in either.
            alGetSourcef(v.source, AL_SEC_OFFSET, &offset);
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, static_cast<ALint>(want));
            v.bound = want;
            if (sounding && want) {
                alSourcePlay(v.source);
                alSourcef(v.source, AL_SEC_OFFSET, offset);
            }
        }
        alSourcei(v.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
        place(v.source, listener, placementOf(s, s.volume));

        // Starts on a change from not playing to playing, or on a `play` event once the sound has
        // ended. If a one-second clip gets a `play` event at 0.4 s, it carries on; at 1.5 s, it
        // starts again. Without an event it stays ended, even while `playing` remains true.
        bool start = s.playing && (!v.wasPlaying || (playAsked && !isPlayingState(v.source)));
        if (!s.playing && v.wasPlaying) alSourceStop(v.source);
        if (start && v.bound) {
            alSourceRewind(v.source);
            alSourcePlay(v.source);
        }
        v.wasPlaying = s.playing;
    }
};

SoundOutput::SoundOutput() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it; Impl's destructor then
// closes the device.
SoundOutput::~SoundOutput() = default;

std::string SoundOutput::open(const DeviceConfig& config) {
    // Reopening drops all clips and voices, so clips must be loaded again afterwards.
    impl_->close();
    Impl& m = *impl_;
    m.kind = config.kind;
    std::vector<ALCint> attrs;
    if (config.kind == DeviceKind::Default) {
        m.device = alcOpenDevice(nullptr);
        if (!m.device) return "no sound device: the system has no sound output to open";
    } else {
#ifndef DUSK_AL_LOOPBACK
        return "no loopback sound device: this build's OpenAL has none";
#else
        // Asked with a null device because none is open yet: these functions are what opens it.
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
            return "no loopback sound device: OpenAL lacks ALC_SOFT_loopback";
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto formatOk = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        m.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !formatOk || !m.renderSamples)
            return "no loopback sound device: its functions are missing from OpenAL";
        if (config.loopbackRate < 8000 || config.loopbackRate > 192000)
            return "no loopback sound device: rate " + std::to_string(config.loopbackRate) +
                   " is outside 8000-192000";
        m.device = openLoopback(nullptr);
        if (!m.device) return "no loopback sound device: OpenAL could not open one";
        // This query needs an open device, so a refusal has to close it again.
        if (!formatOk(m.device, config.loopbackRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
            impl_->close();
            return "no loopback sound device: stereo float at " + std::to_string(config.loopbackRate) +
                   " is not supported";
        }
        // Plain stereo panning: tests measure left against right, and HRTF
        // filtering would blur that.
        attrs = {ALC_FREQUENCY, config.loopbackRate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                 ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_HRTF_SOFT, ALC_FALSE, 0};
#endif
    }
    // The default device passes no attributes and leaves the choice to OpenAL; the loopback list
    // ends in the 0 that OpenAL requires.
    m.context = alcCreateContext(m.device, attrs.empty() ? nullptr : attrs.data());
    if (!m.context || !m.use()) {
        impl_->close();
        return "no sound device: OpenAL could not create a context";
    }
    // Belongs to the context, so it is set at each open. With the rolloff of 1 from place(), gain
    // is minimum over distance: with minimum 2 and maximum 50, a source at 8 gets 0.25, and one at
    // 100 is treated as at 50 and gets 0.04.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // The listener never moves: voices are placed relative to it.
    alListener3f(AL_POSITION, 0, 0, 0);
    return {};
}

bool SoundOutput::isOpen() const { return impl_->context != nullptr; }
DeviceKind SoundOutput::kind() const { return impl_->kind; }
void SoundOutput::close() { impl_->close(); }

std::string SoundOutput::loadClip(const std::string& key, const std::string& path) {
    Impl& m = *impl_;
    if (!m.use()) return "clip '" + key + "': the sound output is not open";
    // Voices using the old buffer let go of it before it is replaced.
    if (auto old = m.clips.find(key); old != m.clips.end()) {
        for (auto& [id, v] : m.voices) {
            if (v.clip != key) continue;
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            v.bound = 0;
            v.clip.clear();  // rebound (and restarted if playing) at the next update
            v.wasPlaying = false;
        }
        // One-shots do not store their clip key, so OpenAL is asked which buffer each one holds.
        // Those stopped here are deleted by the next update().
        for (auto& s : m.shots) {
            ALint buf = 0;
            alGetSourcei(s.source, AL_BUFFER, &buf);
            // The test for 0 matters: a mono clip has mono 0, which would match a source with no
            // buffer.
            if (buf != 0 && (static_cast<ALuint>(buf) == old->second.buffer ||
                             static_cast<ALuint>(buf) == old->second.mono)) {
                alSourceStop(s.source);
                alSourcei(s.source, AL_BUFFER, 0);
            }
        }
        if (old->second.buffer) alDeleteBuffers(1, &old->second.buffer);
        if (old->second.mono) alDeleteBuffers(1, &old->second.mono);
        m.clips.erase(old);
    }
    // Made before decoding, so that a failed load leaves a known, silent key behind.
    Clip& clip = m.clips[key];  // silent until the buffers are filled
    // Lets the key be reported again if it is missing after a later close().
    m.reportedKeys.erase(key);

    DecodedClip pcm;
    if (std::string err = decodeClip(path, pcm); !err.empty()) return "clip '" + key + "': " + err;
    auto upload = [&](const std::vector<int16_t>& samples, int channels) -> ALuint {
        alGetError();
        ALuint b = 0;
        alGenBuffers(1, &b);
        // The size is in bytes: 100 stereo frames are 200 samples and 400 bytes. OpenAL copies
        // them, so `pcm` may go when the function returns.
        alBufferData(b, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(int16_t)), pcm.rate);
        // One check covers both creating and filling the buffer; if creation failed, b is 0 and
        // deleting it does nothing.
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            return 0;
        }
        return b;
    };
    clip.buffer = upload(pcm.samples, pcm.channels);
    if (clip.buffer && !pcm.mono.empty()) {
        clip.mono = upload(pcm.mono, 1);
        // OpenAL does not place stereo buffers in space, so a stereo clip without its fold is made
        // silent as a whole.
        if (!clip.mono) {
            alDeleteBuffers(1, &clip.buffer);
            clip.buffer = 0;
        }
    }
    if (!clip.buffer) return "clip '" + key + "': " + path + ": OpenAL refused its samples";
    return {};
}

bool SoundOutput::hasClip(const std::string& key) const {
    auto it = impl_->clips.find(key);
    return it != impl_->clips.end() && it->second.buffer != 0;
}

void SoundOutput::update(const ListenerPose& listener, const std::vector<SourceFrame>& sources,
                         const FrameEvents& events) {
    Impl& m = *impl_;
    if (!m.use()) return;
    ListenerFrame frame(listener);
    std::unordered_set<uint64_t> asked(events.plays.begin(), events.plays.end());

    // Points into `sources`, so it is good only for this call. The sweep and both one-shot passes
    // below rely on it being complete.
    std::unordered_map<uint64_t, const SourceFrame*> present;
    for (const SourceFrame& s : sources) {
        if (s.id == 0 || !present.emplace(s.id, &s).second) continue;  // not a source, or listed twice
        auto it = m.voices.find(s.id);
        if (it == m.voices.end()) {
            ALuint src = m.newSource();
            // The source stays in `present`, so its one-shots may still sound, and a voice is
            // tried for again at the next update.
            if (!src) continue;
            // Starts as not playing, so a source that appears already playing, or comes back after
            // being hidden, begins its clip from the start.
            it = m.voices.emplace(s.id, Voice{src, {}, 0, false}).first;
        }
        m.syncSource(it->second, s, frame, asked.count(s.id) != 0);
    }
    // Sources gone from the list (hidden, switched off, destroyed) go quiet.
    for (auto it = m.voices.begin(); it != m.voices.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        it = m.voices.erase(it);
    }

    // One-shots: drop the finished and those whose source went away, move the
    // rest with their sources, then start this frame's.
    std::erase_if(m.shots, [&](const ShotVoice& s) {
        auto src = present.find(s.follows);
        // Id 0 is never in `present`, so a one-shot at a point also finds nothing; testing
        // `follows` keeps it from being dropped.
        bool gone = s.follows != 0 && src == present.end();
        if (gone || !isPlayingState(s.source)) {
            alSourceStop(s.source);
            alDeleteSources(1, &s.source);
            return true;
        }
        // `src` is valid here, since a missing source was handled above. A volume of 0.5 and a
        // scale of 0.5 give a gain of 0.25.
        if (s.follows) place(s.source, frame, placementOf(*src->second, src->second->volume * s.volumeScale));
        return false;
    });
    for (const OneShot& shot : events.oneShots) {
        Placement where{shot.at, true, 1, 50, shot.volumeScale};
        if (shot.source) {
            auto src = present.find(shot.source);
            if (src == present.end()) continue;  // a hidden or switched-off source sounds nothing
            where = placementOf(*src->second, src->second->volume * shot.volumeScale);
        }
        ALuint buffer = m.bufferFor(shot.clip, where.spatial);
        // Unknown and silent clips stop here, before they take up a voice.
        if (!buffer) continue;
        ALuint voice = m.newSource();
        if (!voice) continue;
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(voice, AL_LOOPING, AL_FALSE);
        place(voice, frame, where);
        alSourcePlay(voice);
        m.shots.push_back({voice, shot.source, shot.volumeScale});
    }
}

void SoundOutput::stopAll() {
    Impl& m = *impl_;
    if (!m.use()) return;
    for (auto& [id, v] : m.voices) {
        alSourceStop(v.source);
        // Left as playing, so only a fresh start or a `play` event sounds it again.
    }
    // One-shots are deleted outright, while the voices above stay, stopped, for their sources to
    // use again.
    for (auto& s : m.shots) {
        alSourceStop(s.source);
        alDeleteSources(1, &s.source);
    }
    m.shots.clear();
}

bool SoundOutput::isSounding(uint64_t source) const {
    Impl& m = *impl_;
    auto it = m.voices.find(source);
    return it != m.voices.end() && m.use() && isPlayingState(it->second.source);
}

size_t SoundOutput::oneShotCount() const {
    Impl& m = *impl_;
    if (!m.use()) return 0;
    // Finished one-shots remain in the list until the next update(), so its size alone could be
    // too high.
    return static_cast<size_t>(
        std::count_if(m.shots.begin(), m.shots.end(), [](const ShotVoice& s) { return isPlayingState(s.source); }));
}

std::string SoundOutput::render(size_t frames, std::vector<float>& out) {
    Impl& m = *impl_;
    // Filled with silence before any check, so each error return still leaves a full block: 256
    // frames give 512 zeros.
    out.assign(frames * 2, 0.0f);
    if (!m.device) return "render: the sound output is not open";
#ifdef DUSK_AL_LOOPBACK
    if (m.kind != DeviceKind::Loopback || !m.renderSamples) return "render: only a loopback device renders on request";
    if (frames) m.renderSamples(m.device, out.data(), static_cast<ALCsizei>(frames));
    return {};
#else
    return "render: only a loopback device renders on request";
#endif
}

std::vector<std::string> SoundOutput::takeErrors() {
    std::vector<std::string> out;
    // The swap hands over the messages and leaves the stored list empty.
    out.swap(impl_->errors);
    return out;
}

}  // namespace dusk::audio
