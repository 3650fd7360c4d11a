#include "app/play.h"

#include "app/args.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <ostream>
#include <thread>

#include "app/game_scripts.h"
#include "app/play_audio.h"
#include "app/play_hints.h"
#include "app/play_input.h"
#include "engine/ads/ad_loader.h"
#include "engine/player/player_controls.h"
#include "engine/render/ads_overlay.h"
#include "engine/render/hint_overlay.h"
#include "engine/render/png_writer.h"
#include "engine/render/renderer.h"
#include "engine/script/registry.h"
#include "engine/store/store.h"
#include "engine/text/text_renderer.h"
#include "engine/trace/trace.h"
#include "engine/window/window.h"

namespace dusk::app {

namespace fs = std::filesystem;
using namespace dusk::engine;

namespace {

// The scene `play` opens when none is named.
constexpr const char* kFirstScene = "MainMenu";

struct PlayArgs : RunFlags {
    std::string screenshot;
    bool fullscreen = false;
    bool scripted() const { return frames.has_value() || !input.empty(); }
};

// [ads] While a full-screen advert is up it takes all input: a press on its
// open close button closes it, the rest goes nowhere. The banner takes the
// taps on it and does nothing with them.
bool adsTakeInput(Engine& engine, const window::InputEvent& in, int width, int height) {
    using Kind = window::InputEvent::Kind;
    const render::AdsOverlay& overlay = render::AdsOverlay::instance();
    const render::AdsLayout l = overlay.layout(engine.ads(), width, height);
    const float x = in.x * static_cast<float>(width), y = in.y * static_cast<float>(height);
    if (!l.panels.empty()) {
        if (in.kind == Kind::PointerDown && overlay.closeHit(engine.ads(), x, y, width, height)) engine.inputAdClose();
        return true;
    }
    const bool pointer = in.kind == Kind::PointerDown || in.kind == Kind::PointerMove || in.kind == Kind::PointerUp;
    return pointer && l.banner && l.banner->contains(x, y);
}

int parseArgs(const std::vector<std::string>& args, PlayArgs& a, std::ostream& err) {
    const MoreFlags more = [&](const std::string& arg, const FlagValue& value, bool& ok) {
        std::string v;
        if (arg == "--screenshot") ok = value(a.screenshot) && !a.screenshot.empty();
        // The window is the screen: `--screen` is taken as `run` takes it.
        else if (arg == "--window") ok = value(v) && parseSize(v, a.width, a.height);
        else if (arg == "--fullscreen") a.fullscreen = true;
        else return false;
        return true;
    };
    if (int status = readFlags("play", args, a, usageText(), err, more)) return status;
    if (!a.sceneGiven) a.scene = kFirstScene;
    if (!a.screenshot.empty() && (!a.frames || *a.frames < 1)) {
        err << "duskhouse play: --screenshot needs --frames N (N >= 1)\n" << usageText();
        return 2;
    }
    if (!a.frames && a.scripted()) a.frames = 600;  // an input script alone runs as long as `run` does
    return 0;
}

}  // namespace

namespace {

/// The sound device, else a silent loopback one: no sound card is no reason
/// to stop. Says so once.
void openSound(PlayAudio& audio, std::ostream& err) {
    if (std::string why = audio.open({}); !why.empty()) {
        constexpr std::string_view kPrefix = "no sound device: ";
        err << "sound: " << (why.starts_with(kPrefix) ? why.substr(kPrefix.size()) : why) << '\n';
        audio::DeviceConfig silent;
        silent.kind = audio::DeviceKind::Loopback;
        if (std::string also = audio.open(silent); !also.empty()) err << "sound: " << also << '\n';
        err << "no sound device: silent\n";
    }
}

/// What a played session draws with and writes to.
struct Session {
    Engine& engine;
    window::Window& win;
    render::Renderer& renderer;
    PlayAudio& audio;
    std::ostream& err;

    void drawFrame() {
        renderer.draw(engine, win.width(), win.height());
        audio.update(engine);
        if (renderer.takeSamplesChanged()) err << "anti-aliasing: " << renderer.samples() << " samples\n";
    }
};

/// The input script's frames at a fixed frame time, the last one saved as a
/// screenshot when asked for. 1 when the screenshot cannot be written.
int playScripted(Session& s, const PlayArgs& a, const InputScript& input) {
    Engine& engine = s.engine;
    window::Window* win = &s.win;
    render::Renderer* renderer = &s.renderer;
    std::ostream& err = s.err;
    std::string error;
    int status = 0;
    for (int64_t f = 0; f < *a.frames; ++f) {
        if (win->poll().closeRequested) break;  // window input is ignored, except closing
        engine.beginFrame(a.dt);
        for (const InputCommand& c : input.frame(f)) dispatchInput(engine, c);
        engine.finishFrame();
        render::AdsOverlay::instance().advance(engine.ads(), a.dt);  // [ads] countdowns
        showToolHints(engine.takeLogMessages(), a.dt);
        s.drawFrame();
        const bool last = f + 1 == *a.frames || engine.quitRequested();
        if (last && !a.screenshot.empty()) {
            std::vector<uint8_t> px = renderer->readPixels(win->width(), win->height());
            if (!render::writePng(a.screenshot, win->width(), win->height(), px, error)) {
                err << "duskhouse play: " << error << '\n';
                status = 1;
                break;
            }
        }
        win->swap();
        if (engine.quitRequested()) break;
    }
    return status;
}

/// The game in a window on real time, until it is closed or quits.
void playInteractive(Session& s) {
    Engine& engine = s.engine;
    window::Window* win = &s.win;
    using Clock = std::chrono::steady_clock;
    auto previous = Clock::now();
    ads::RewardedLoader rewardedLoader;  // [ads] rewarded adverts load on real time, from here
    bool focused = true;
    bool cursorLocked = false, cursorVisible = true;
    int vsyncFor = 0;  // the target frame rate the swap interval was set for
    bool open = true;
    while (open) {
        window::WindowEvents ev = win->poll();
        if (ev.closeRequested) break;
        // A minimised app stops until it returns.
        while (open && win->isMinimised()) {
            win->waitEvent();
            open = !win->poll().closeRequested;
            previous = Clock::now();
        }
        if (!open) break;
        const int target = engine.targetFrameRate();
        if (target != vsyncFor) {
            win->setVsync(target == -1);
            vsyncFor = target;
        }
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - previous).count();
        previous = now;
        dt = std::clamp(dt, 1e-4, 0.1);
        // A resized window is a new screen: layout and touches follow it.
        if (ev.resized) engine.setScreenSize(win->width(), win->height());
        engine.beginFrame(dt);
        if (ev.focusLost && focused) {
            engine.inputAppPause(true);
            focused = false;
        } else if (ev.focusGained && !focused) {
            engine.inputAppPause(false);
            focused = true;
        }
        for (const window::InputEvent& in : ev.input)
            if (!adsTakeInput(engine, in, win->width(), win->height())) deliverWindowInput(engine, in);  // [ads]
        engine.finishFrame();
        render::AdsOverlay::instance().advance(engine.ads(), dt);  // [ads] countdowns
        showToolHints(engine.takeLogMessages(), dt);
        if (rewardedLoader.update(engine.ads(), std::chrono::duration<double>(Clock::now().time_since_epoch()).count()))
            engine.inputAdAvailable(true);  // [ads] a rewarded advert has loaded
        // The OS cursor follows whichever pair was set last.
        const bool byTouch = engine.touchCursorSetLast();
        const bool locked = engine.cursorLock(byTouch) == CursorLock::Locked;
        const bool visible = engine.cursorVisible(byTouch);
        if (locked != cursorLocked || visible != cursorVisible) {
            win->setCursor(locked, visible);
            cursorLocked = locked;
            cursorVisible = visible;
        }
        s.drawFrame();
        win->swap();
        if (engine.quitRequested()) break;
        if (target > 0) {
            auto due = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
            std::this_thread::sleep_until(due);
        }
    }
}

}  // namespace

int play(const std::vector<std::string>& args, std::ostream& err) {
    PlayArgs a;
    if (int status = parseArgs(args, a, err)) return status;
    const bool scripted = a.scripted();

    Registry registry;
    registerGameScripts(registry);

    RunInputs in;
    if (int status = readRunInputs("play", a.scene, a.content, a.input, a.frames, registry, err, in)) return status;
    const SceneLoadOptions& options = in.options;
    std::unique_ptr<SceneSource> source = makeFileSceneSource(registry, options);
    const InputScript& input = in.input;

    if (!scripted && !window::Window::displayAvailable()) {
        err << "no display: use --screenshot\n";
        return 1;
    }

    RunOutputs outputs = openRunOutputs(a.store, a.trace);
    if (!outputs.error.empty()) {
        err << "duskhouse play: " << outputs.error << '\n';
        return 1;
    }
    engine::Store& store = *outputs.store;
    TraceSink& trace = outputs.trace;

    window::WindowOptions wo;
    wo.width = a.width;
    wo.height = a.height;
    wo.fullscreen = a.fullscreen;
    wo.hidden = scripted && !a.screenshot.empty() && !window::Window::displayAvailable();
    std::string error;
    std::unique_ptr<window::Window> win = window::Window::open(wo, scripted, error);
    if (!win) {
        err << "duskhouse play: " << error << '\n';
        return 1;
    }
    std::unique_ptr<render::Renderer> renderer = render::Renderer::create(error);
    if (!renderer) {
        err << "duskhouse play: " << error << '\n';
        return 1;
    }

    text::TextOpenResult text = text::TextRenderer::open();
    if (!text.renderer) {
        err << "duskhouse play: " << text.error << '\n';
        return 1;
    }
    renderer->setTextRenderer(text.renderer.get());
    renderer->setContentDir(options.contentDir.value_or("content"), &err);
    renderer->setDrawBetweenSteps(!scripted);

    const std::shared_ptr<const SceneDesc>& startScene = in.start;

    EngineOptions eo;
    // Scripted play replays like `run`; interactive play loads on a worker.
    eo.loadMode = scripted ? LoadMode::Scheduled : LoadMode::Thread;
    eo.loadFrames = a.loadFrames;
    eo.seed = a.seed;
    // Scripted runs keep the asked size so their traces match `run --screen`;
    // the fullscreen window reports the display's own.
    eo.screenWidth = a.fullscreen ? win->width() : a.width;
    eo.screenHeight = a.fullscreen ? win->height() : a.height;

    // Screenshots are for looking at: they need no sound card.
    if (!a.screenshot.empty()) setenv("ALSOFT_DRIVERS", "null", 0);
    PlayAudio audio(options.contentDir.value_or("content"), err);
    openSound(audio, err);

    int status = 0;
    {
        Engine engine(registry, *source, store, trace, eo);
        engine.keepAudioEvents(true);
        engine.keepLogMessages(true);  // the tool hints go on screen
        engine.keepStepPoses(!scripted);  // drawn between steps
        engine.open(startScene);
        render::AdsOverlay::instance().reset();  // [ads] a new session's adverts
        render::HintOverlay::instance().reset();
        Session session{engine, *win, *renderer, audio, err};
        if (scripted) status = playScripted(session, a, input);
        else playInteractive(session);
    }
    if (!trace.flush()) {
        err << "duskhouse play: cannot write the trace: " << trace.error() << '\n';
        return 1;
    }
    return status;
}

}  // namespace dusk::app
