// The browser build's sound output, on its own page (sound_check.html): the
// game's SoundOutput opens the browser's device (emscripten's OpenAL over Web
// Audio), reads a WAV clip with the web build's libsndfile, and plays it. The
// page's log says whether the clip was sounding right after the start and had
// finished two seconds later, which only happens when the browser's audio clock
// really ran through it: after the page was touched, which the browser asks
// before it lets a page sound (audio_unlock.js).
#include "engine/audio_out/sound_output.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

dusk::audio::SoundOutput* output = nullptr;

dusk::audio::SourceFrame source(bool playing) {
    dusk::audio::SourceFrame s;
    s.id = 1;
    s.clip = "pickup";
    s.playing = playing;
    s.spatial = false;
    return s;
}

void later(void*) {
    output->update({}, {source(true)});
    std::printf("finished %d\n", output->isSounding(1) ? 0 : 1);
    for (const std::string& e : output->takeErrors()) std::printf("error %s\n", e.c_str());
    std::printf("done\n");
}

}  // namespace

int main() {
    static dusk::audio::SoundOutput out;
    output = &out;
    if (std::string err = out.open({}); !err.empty()) {
        std::printf("error %s\ndone\n", err.c_str());
        return 0;
    }
    if (std::string err = out.loadClip("pickup", "/pickup.wav"); !err.empty()) {
        std::printf("error %s\ndone\n", err.c_str());
        return 0;
    }
    std::string loopback = dusk::audio::SoundOutput().open({dusk::audio::DeviceKind::Loopback});
    std::printf("loopback %s\n", loopback.c_str());
    out.update({}, {source(false)});
    out.update({}, {source(true)});
    std::printf("sounding %d\n", out.isSounding(1) ? 1 : 0);
    // The clip lasts a quarter of a second; the page is touched meanwhile,
    // which lets the browser start its audio.
    emscripten_async_call(later, nullptr, 2000);
    return 0;
}
