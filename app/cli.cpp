/*
 * Turns an argument list into one of three commands and an exit status, and holds the helpers
 * `play` shares with `run`. A headless run reads its flags, then the starting scene and input
 * script, and only then opens the store and trace and builds the engine, so bad arguments or data
 * are reported before an output is touched. Each frame's script commands are dispatched between
 * beginFrame() and finishFrame(). The engine gets further scenes through a SceneSource that only
 * refers to the Registry, so the registry has to outlive it.
 */
#include "app/cli.h"

#include "app/args.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "app/game_scripts.h"
#include "app/play.h"
#include "engine/core/engine.h"
#include "engine/input/input_script.h"
#include "engine/scene/check.h"
#include "engine/scene/loader.h"
#include "engine/script/registry.h"
#include "engine/store/store.h"
#include "engine/trace/trace.h"

namespace dusk::app {

namespace fs = std::filesystem;
using namespace dusk::engine;

namespace {

constexpr const char* kUsage =
    "usage: duskhouse play [SCENE] [--store PATH] [--window WxH] [--fullscreen]\n"
    "                      [--frames N --input FILE --screenshot FILE.png]\n"
    "       duskhouse run SCENE [--frames N] [--dt S] [--input FILE|-] [--trace FILE|-]\n"
    "                           [--store PATH|:memory:] [--seed N] [--load-frames N]\n"
    "                           [--screen WxH] [--content DIR]\n"
    "       duskhouse check [FILE...] [--content DIR]\n";

// An empty list gives an empty string, which is why load() below puts in a message of its own for
// that case.
std::string joinErrors(const std::vector<SceneError>& errors) {
    std::string s;
    for (const SceneError& e : errors) {
        if (!s.empty()) s += '\n';
        s += e.text();
    }
    return s;
}

/// Scenes as `run` finds them: by name under the content folder (or next to
/// the starting scene's file), validated against the game's scripts.
class FileSceneSource final : public SceneSource {
public:
    FileSceneSource(const Registry& registry, SceneLoadOptions options)
        : registry_(registry), options_(std::move(options)) {}

    // A name from the game's data is only ever a name: looked up under the
    // content folder (or next to the starting scene), never taken for a path,
    // so a level cannot make the game read files outside its content.
    std::shared_ptr<const SceneDesc> load(std::string_view name, std::string& errors) const override {
        auto found = findScene(name, options_);
        if (!found) return nullptr;  // the engine says "no scene named"
        SceneLoadResult r = loadSceneFile(found->string(), registry_, options_);
        if (!r.ok()) {
            // A load can fail with an empty error list; the name is reported then, so the caller
            // still gets a message.
            errors = r.errors.empty() ? "no scene named \"" + std::string(name) + "\"" : joinErrors(r.errors);
            return nullptr;
        }
        // Moved, not copied, out of the result, and const from here on because several holders may
        // share it.
        return std::make_shared<const SceneDesc>(std::move(*r.scene));
    }

    // An empty string means the name was not found.
    std::string locate(std::string_view name) const override {
        auto p = findScene(name, options_);
        return p ? p->string() : std::string();
    }

    // No lookup takes place: the caller supplies the text, and `file` goes to the loader beside
    // it.
    std::shared_ptr<const SceneDesc> loadText(std::string_view text, const std::string& file,
                                              std::string& errors) const override {
        SceneLoadResult r = loadSceneText(text, file, registry_, options_);
        if (!r.ok()) {
            errors = joinErrors(r.errors);
            return nullptr;
        }
        return std::make_shared<const SceneDesc>(std::move(*r.scene));
    }

private:
    const Registry& registry_;
    SceneLoadOptions options_;
};


// Which fields of the command count depends on its kind. There is no default branch, so a kind
// without a case does nothing.
void dispatch(Engine& engine, const InputCommand& c) {
    switch (c.kind) {
        case InputKind::Key: engine.inputKey(c.name); break;
        case InputKind::Keyboard: engine.inputKeyboard(c.name); break;
        case InputKind::Mouse: engine.inputMouse(c.number); break;
        case InputKind::Click: engine.inputClick(c.obj); break;
        case InputKind::Slide: engine.inputSlide(c.obj, c.value); break;
        case InputKind::Type: engine.inputType(c.obj, c.text); break;
        case InputKind::Put: engine.inputPut(c.obj, c.vec); break;
        case InputKind::Turn: engine.inputTurn(c.obj, c.vec); break;
        case InputKind::AppPause: engine.inputAppPause(true); break;
        case InputKind::AppResume: engine.inputAppPause(false); break;
        case InputKind::Call: {
            // The argument has a slot for each form a value can take; all four are filled, without
            // asking which one the action reads.
            ActionArg a;
            a.i = c.number;
            a.f = c.value;
            a.b = c.flag;
            a.s = c.text;
            engine.inputCall(c.obj, c.script, c.action, a);
            break;
        }
        case InputKind::Snapshot: engine.requestSnapshot(); break;
        // Movement reads x and z of the vector, while Look below reads x and y.
        case InputKind::Move: engine.inputMove(c.vec.x, c.vec.z); break;
        case InputKind::Look: engine.inputLook(c.vec.x, c.vec.y); break;
        case InputKind::AdClose: engine.inputAdClose(); break;
        case InputKind::AdAvailable: engine.inputAdAvailable(c.flag); break;
        case InputKind::Touch:
            // The cast checks nothing: the phase must already hold a PointerPhaseCode value.
            engine.inputTouch(c.number, static_cast<PointerPhaseCode>(c.phase), c.vec.x, c.vec.y);
            break;
    }
}

}  // namespace

// Returns 0, or 2 once the message is written. After a failure `out` may be partly filled, since
// the options are set before the scene is read.
int readRunInputs(std::string_view command, const std::string& scene, const std::optional<std::string>& content,
                  const std::string& inputPath, std::optional<int64_t> frames, const Registry& registry,
                  std::ostream& err, RunInputs& out) {
    SceneLoadOptions& options = out.options;
    // A given content folder wins. Without one, a scene path gets the folder contentFolderFor()
    // works out, and a plain name gets "content" under the working directory. The folder beside a
    // scene path is noted in either case.
    if (content) options.contentDir = fs::path(*content);
    if (isScenePath(scene)) {
        if (!content) options.contentDir = contentFolderFor(scene);
        options.nextTo = fs::path(scene).parent_path();
    } else if (!content) {
        options.contentDir = fs::path("content");
    }
    // The starting scene is read and validated before frame 0.
    SceneLoadResult start = loadScene(scene, registry, options);
    if (!start.ok()) {
        // A failure without errors means the scene was not found; otherwise the loop prints the
        // errors, one to a line.
        if (start.errors.empty()) err << "duskhouse " << command << ": no scene named \"" << scene << "\"\n";
        for (const SceneError& e : start.errors) err << e.text() << '\n';
        return 2;
    }
    out.start = std::make_shared<const SceneDesc>(std::move(*start.scene));
    // No path leaves the script as it was constructed. A given one is read only after the scene
    // has loaded, so scene errors come out first.
    if (!inputPath.empty()) {
        InputScriptResult r = readInputScript(inputPath, registry, gameInputOptions(frames));
        if (!r.ok()) {
            err << r.error << '\n';
            return 2;
        }
        out.input = std::move(r.script);
    }
    return 0;
}

// A non-empty `error` marks failure, so callers test it before they dereference `store`. When only
// the trace fails, the opened store is still in the result and is released with it.
RunOutputs openRunOutputs(const std::string& storePath, const std::string& tracePath) {
    RunOutputs out;
    StoreOpenResult store = engine::Store::open(storePath);
    if (!store.ok()) {
        out.error = store.error;
        return out;
    }
    out.store = std::move(store.store);
    if (!tracePath.empty()) {
        TraceSinkResult t = TraceSink::open(tracePath);
        if (!t.ok()) {
            out.error = t.error;
            return out;
        }
        out.trace = std::move(*t.sink);
    }
    return out;
}

namespace {

int run(const std::vector<std::string>& args, std::ostream& err) {
    RunFlags a;
    if (int status = readFlags("run", args, a, kUsage, err)) return status;
    // Settled before the script is read, because the count also limits which commands are kept. At
    // the default frame time, 600 frames are 10 seconds.
    if (!a.frames) a.frames = 600;
    // Tests the text rather than sceneGiven, so an empty scene argument is refused like a missing
    // one.
    if (a.scene.empty()) {
        err << "duskhouse run: no scene given\n" << kUsage;
        return 2;
    }

    Registry registry;
    registerGameScripts(registry);

    RunInputs in;
    if (int status = readRunInputs("run", a.scene, a.content, a.input, a.frames, registry, err, in)) return status;
    // Built after readRunInputs() has settled the folders, so later scenes are looked up in the
    // same places as the first.
    FileSceneSource source(registry, in.options);
    const InputScript& input = in.input;

    RunOutputs outputs = openRunOutputs(a.store, a.trace);
    if (!outputs.error.empty()) {
        err << "duskhouse run: " << outputs.error << '\n';
        return 1;
    }
    engine::Store& store = *outputs.store;
    TraceSink& trace = outputs.trace;

    EngineOptions eo;
    // Scripted `play` uses the same mode, so that it replays like `run`.
    eo.loadMode = LoadMode::Scheduled;
    eo.loadFrames = a.loadFrames;
    eo.seed = a.seed;
    eo.screenWidth = a.width;
    eo.screenHeight = a.height;
    {
        // The engine lives only inside these braces: it is destroyed before the trace is flushed,
        // and everything it was built on outlives it.
        Engine engine(registry, source, store, trace, eo);
        engine.open(in.start);
        // Frames count from 0, as the script's do. With `--frames 0` the scene is opened but no
        // frame runs.
        for (int64_t f = 0; f < *a.frames; ++f) {
            engine.beginFrame(a.dt);
            for (const InputCommand& c : input.frame(f)) dispatch(engine, c);
            engine.finishFrame();
            // Tested after finishFrame(), so the frame that asks to quit is still completed.
            if (engine.quitRequested()) break;
        }
    }
    // Flushed here explicitly so that a failed write can still change the exit status.
    if (!trace.flush()) {
        err << "duskhouse run: cannot write the trace: " << trace.error() << '\n';
        return 1;
    }
    return 0;
}

int check(const std::vector<std::string>& args, std::ostream& err) {
    std::vector<std::string> files;
    std::optional<fs::path> content;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--content") {
            if (i + 1 >= args.size()) {
                err << "duskhouse check: --content needs a folder\n" << kUsage;
                return 2;
            }
            // Stepping `i` here keeps the loop from taking the folder for a scene file.
            content = fs::path(args[++i]);
        } else if (args[i].starts_with("--")) {
            err << "duskhouse check: unknown argument \"" << args[i] << "\"\n" << kUsage;
            return 2;
        } else {
            files.push_back(args[i]);
        }
    }
    // `check` alone looks in "content"; `check a.file` leaves the folder unset for checkFiles() to
    // deal with.
    if (files.empty() && !content) content = fs::path("content");
    Registry registry;
    registerGameScripts(registry);
    CheckReport report = checkFiles(files, content, registry);
    for (const std::string& e : report.errors) err << e << '\n';
    for (const std::string& w : report.warnings) err << w << '\n';
    // Warnings are printed but leave the status at 0.
    return report.errors.empty() ? 0 : 2;
}

}  // namespace

// The class is local to this file, so `play` gets its source through here. The registry passed in
// must outlive the result.
std::unique_ptr<SceneSource> makeFileSceneSource(const Registry& registry, SceneLoadOptions options) {
    return std::make_unique<FileSceneSource>(registry, std::move(options));
}

void dispatchInput(Engine& engine, const InputCommand& command) { dispatch(engine, command); }

const char* usageText() { return kUsage; }

// The whole list is handed on, command word included, which is why the flag readers start at index
// 1.
int runCommandLine(const std::vector<std::string>& args, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    if (args[0] == "run") return run(args, err);
    if (args[0] == "check") return check(args, err);
    if (args[0] == "play") return play(args, err);
    err << "duskhouse: unknown command \"" << args[0] << "\"\n" << kUsage;
    return 2;
}

}  // namespace dusk::app
