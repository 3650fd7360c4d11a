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
#ifdef DUSK_PLAY_SOUND
#include "app/play_audio.h"
#endif
#include "app/play_hints.h"
#include "app/play_input.h"
#include "app/play_web.h"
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
    // The adverts' rectangles run from the top left; input from the bottom left.
    const float x = in.x * static_cast<float>(width), y = (1.0f - in.y) * static_cast<float>(height);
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

#ifdef DUSK_PLAY_SOUND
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
#else
// The browser build plays silently until its sound output is in.
class PlayAudio {
public:
    void update(Engine&) {}
};
void openSound(PlayAudio&, std::ostream& err) { err << "sound: not available in the web build yet\n"; }
#endif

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

/// The game in a window on real time, a frame at a time: the desktop loops
/// over frame(), the browser calls it from its own frames.
class InteractiveLoop {
public:
    explicit InteractiveLoop(Session& s) : s_(s), previous_(Clock::now()) {}

    /// One frame; false once the window has closed or the game has quit.
    bool frame() {
        Engine& engine = s_.engine;
        window::Window* win = &s_.win;
        window::WindowEvents ev = win->poll();
        if (ev.closeRequested) return false;
        // A minimised app stops until it returns.
        if (win->isMinimised()) {
#ifdef __EMSCRIPTEN__
            // A hidden page gets no frames; this one came in before it hid.
            previous_ = Clock::now();
            return true;
#else
            bool open = true;
            while (open && win->isMinimised()) {
                win->waitEvent();
                open = !win->poll().closeRequested;
                previous_ = Clock::now();
            }
            if (!open) return false;
#endif
        }
        const int target = engine.targetFrameRate();
        if (target != vsyncFor_) {
            win->setVsync(target == -1);
            webFrameRate(target);
            vsyncFor_ = target;
        }
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - previous_).count();
        previous_ = now;
        dt = std::clamp(dt, 1e-4, 0.1);
        // A resized window is a new screen: layout and touches follow it.
        if (ev.resized) engine.setScreenSize(win->width(), win->height());
        engine.beginFrame(dt);
        if (ev.focusLost && focused_) {
            engine.inputAppPause(true);
            focused_ = false;
        } else if (ev.focusGained && !focused_) {
            engine.inputAppPause(false);
            focused_ = true;
        }
        for (const window::InputEvent& in : ev.input)
            if (!adsTakeInput(engine, in, win->width(), win->height())) deliverWindowInput(engine, in);  // [ads]
        engine.finishFrame();
        render::AdsOverlay::instance().advance(engine.ads(), dt);  // [ads] countdowns
        showToolHints(engine.takeLogMessages(), dt);
        if (rewardedLoader_.update(engine.ads(), std::chrono::duration<double>(Clock::now().time_since_epoch()).count()))
            engine.inputAdAvailable(true);  // [ads] a rewarded advert has loaded
        // The OS cursor follows whichever pair was set last.
        const bool byTouch = engine.touchCursorSetLast();
        const bool locked = engine.cursorLock(byTouch) == CursorLock::Locked;
        const bool visible = engine.cursorVisible(byTouch);
        if (locked != cursorLocked_ || visible != cursorVisible_) {
            win->setCursor(locked, visible);
            cursorLocked_ = locked;
            cursorVisible_ = visible;
        }
        s_.drawFrame();
        win->swap();
        if (engine.quitRequested()) return false;
#ifndef __EMSCRIPTEN__
        if (target > 0) {
            auto due = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
            std::this_thread::sleep_until(due);
        }
#endif
        return true;
    }

private:
    using Clock = std::chrono::steady_clock;
    Session& s_;
    Clock::time_point previous_;
    ads::RewardedLoader rewardedLoader_;  // [ads] rewarded adverts load on real time, from here
    bool focused_ = true;
    bool cursorLocked_ = false, cursorVisible_ = true;
    int vsyncFor_ = 0;  // the target frame rate the swap interval was set for
};

/// Everything a played session owns. On the desktop it lives in play();
/// in the browser it outlives play(), which returns before the first frame.
struct Game {
    Registry registry;
    RunInputs in;
    std::unique_ptr<SceneSource> source;
    RunOutputs outputs;
    std::unique_ptr<window::Window> win;
    std::unique_ptr<render::Renderer> renderer;
    text::TextOpenResult text;
    std::unique_ptr<PlayAudio> audio;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Session> session;
    std::unique_ptr<InteractiveLoop> loop;

    /// The trace written out; false (said on `err`) when it cannot be.
    bool finish(std::ostream& err) {
        loop.reset();
        session.reset();
        engine.reset();
        if (!outputs.trace.flush()) {
            err << "duskhouse play: cannot write the trace: " << outputs.trace.error() << '\n';
            return false;
        }
        return true;
    }
};

}  // namespace

int play(const std::vector<std::string>& args, std::ostream& err) {
    PlayArgs a;
    if (int status = parseArgs(args, a, err)) return status;
    const bool scripted = a.scripted();
#ifdef __EMSCRIPTEN__
    if (scripted) {
        err << "duskhouse play: scripted play is not available in the web build (the page plays input scripts "
               "with run)\n";
        return 2;
    }
#endif

    auto game = std::make_unique<Game>();
    Registry& registry = game->registry;
    registerGameScripts(registry);

    RunInputs& in = game->in;
    if (int status = readRunInputs("play", a.scene, a.content, a.input, a.frames, registry, err, in)) return status;
    const SceneLoadOptions& options = in.options;
    game->source = makeFileSceneSource(registry, options);
    const InputScript& input = in.input;

    if (!scripted && !window::Window::displayAvailable()) {
        err << "no display: use --screenshot\n";
        return 1;
    }

    game->outputs = openRunOutputs(a.store, a.trace);
    if (!game->outputs.error.empty()) {
        err << "duskhouse play: " << game->outputs.error << '\n';
        return 1;
    }
    engine::Store& store = *game->outputs.store;
    TraceSink& trace = game->outputs.trace;

    window::WindowOptions wo;
    wo.width = a.width;
    wo.height = a.height;
    wo.fullscreen = a.fullscreen;
    wo.hidden = scripted && !a.screenshot.empty() && !window::Window::displayAvailable();
    std::string error;
    game->win = window::Window::open(wo, scripted, error);
    if (!game->win) {
        err << "duskhouse play: " << error << '\n';
        return 1;
    }
    window::Window& win = *game->win;
    game->renderer = render::Renderer::create(error);
    if (!game->renderer) {
        err << "duskhouse play: " << error << '\n';
        return 1;
    }
    render::Renderer& renderer = *game->renderer;

    game->text = text::TextRenderer::open();
    if (!game->text.renderer) {
        err << "duskhouse play: " << game->text.error << '\n';
#ifndef __EMSCRIPTEN__
        return 1;
#endif
    }
    renderer.setTextRenderer(game->text.renderer.get());
    renderer.setContentDir(options.contentDir.value_or("content"), &err);
    renderer.setDrawBetweenSteps(!scripted);

    const std::shared_ptr<const SceneDesc>& startScene = in.start;

    EngineOptions eo;
    // Scripted play replays like `run`; interactive play loads on a worker,
    // in the browser (no threads) in slices between frames.
#ifdef __EMSCRIPTEN__
    eo.loadMode = LoadMode::Slices;
#else
    eo.loadMode = scripted ? LoadMode::Scheduled : LoadMode::Thread;
#endif
    eo.loadFrames = a.loadFrames;
    eo.seed = a.seed;
    // Scripted runs keep the asked size so their traces match `run --screen`;
    // the fullscreen window (and the browser's canvas) reports its own.
    const bool ownSize = a.fullscreen || webBuild();
    eo.screenWidth = ownSize ? win.width() : a.width;
    eo.screenHeight = ownSize ? win.height() : a.height;

    // Screenshots are for looking at: they need no sound card.
    if (!a.screenshot.empty()) setenv("ALSOFT_DRIVERS", "null", 0);
#ifdef DUSK_PLAY_SOUND
    game->audio = std::make_unique<PlayAudio>(options.contentDir.value_or("content"), err);
#else
    game->audio = std::make_unique<PlayAudio>();
#endif
    openSound(*game->audio, err);

    game->engine = std::make_unique<Engine>(registry, *game->source, store, trace, eo);
    Engine& engine = *game->engine;
    engine.keepAudioEvents(true);
    engine.keepLogMessages(true);  // the tool hints go on screen
    engine.keepStepPoses(!scripted);  // drawn between steps
    engine.open(startScene);
    render::AdsOverlay::instance().reset();  // [ads] a new session's adverts
    render::HintOverlay::instance().reset();
    game->session = std::make_unique<Session>(Session{engine, win, renderer, *game->audio, err});
    if (scripted) {
        const int status = playScripted(*game->session, a, input);
        return game->finish(err) ? status : 1;
    }
    game->loop = std::make_unique<InteractiveLoop>(*game->session);
#ifdef __EMSCRIPTEN__
    // The page's frames drive the game from here; play() returns at once.
    Game* g = game.release();
    runInBrowser(engine, [g, &err]() {
        if (g->loop->frame()) return true;
        g->finish(err);
        delete g;
        return false;
    });
    return 0;
#else
    while (game->loop->frame()) {
    }
    return game->finish(err) ? 0 : 1;
#endif
}

}  // namespace dusk::app
