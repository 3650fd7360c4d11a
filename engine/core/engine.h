#pragma once
// The host engine: runs the frame loop over its parts and writes the trace;
// it is what app/ and the tests drive. Every frame runs six steps in this
// order, and the rest of the engine names them by number: 1 input (the input
// script's commands, the touch controls, advertising events), 2 physics, 3
// start and every-frame hooks, 4 delayed calls and waits, 5 animation, 6 end
// of frame (end-of-frame waits, destruction, scene switches). A snapshot
// asked for in a frame is written after its step 6.
//
// The parts, each in its own header:
//   objects/object_tables.h  objects, components, scripts, ids, scene order
//   core/scheduler.h       delayed calls, routines, destruction queue
//   core/physics_bridge.h  the physics world built from the objects, its steps
//   core/audio_model.h     audio sources and their trace lines
//   core/settings.h        quality, anti-aliasing, shadows, frame rate, cursors, sky
//   core/scene_switcher.h  scene instances, immediate and background loads
// and, in folders of their own, the touch controls and first-person
// controller (engine/player, through PlayerHost), the advertising model
// (engine/ads) and the physics world itself (engine/physics).
// What the engine itself does, by file: engine.cpp (frame loop, hooks,
// scheduler steps, scene switching), objects.cpp (activation, destruction,
// transforms, copies, input commands), physics_hooks.cpp (step 2 and the
// pair hooks), services.cpp (what platform/ declares), scene_build.cpp (a
// scene description turned into objects), snapshot.cpp (the snapshot line).

#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ads/ads_model.h"  // [ads]
#include "engine/core/audio_model.h"
#include "engine/objects/object_tables.h"
#include "engine/player/player_host.h"
#include "engine/core/physics_bridge.h"
#include "engine/core/scene_switcher.h"
#include "engine/core/scheduler.h"
#include "engine/core/settings.h"
#include "engine/core/trace_out.h"
#include "engine/script/registry.h"
#include "platform/services.h"

namespace dusk::engine {

struct SceneDesc;
struct AnimAssets;
class Store;
class TraceSink;
class JsonWriter;
class SceneLoaderService;
class PlayerControls;
struct NavRuntime;
namespace nav {
struct PreparedNav;
}
/// Down, move, up (PlayerControls' PointerPhase, without its header here).
using PointerPhaseCode = uint8_t;
namespace physics {
struct PairEvent;
}  // namespace physics

/// How background loads are carried out.
enum class LoadMode : uint8_t {
    Scheduled,  // headless: k/N over a fixed number of frames, read at the request
    Thread,     // a worker thread prepares the scene; the switch happens at a frame boundary
    Slices,     // prepared on the main thread, a slice per frame (no threads)
};

struct EngineOptions {
    LoadMode loadMode = LoadMode::Scheduled;
    int loadFrames = 3;  // Scheduled: frames a background load takes
    uint64_t seed = 1;
    int screenWidth = 1280;
    int screenHeight = 720;
};

/// Where scenes come from: validated descriptions by name. Must be safe to
/// call from a worker thread.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    /// The scene, or the errors that kept it from loading (one line each).
    virtual std::shared_ptr<const SceneDesc> load(std::string_view name, std::string& errors) const = 0;
    /// The file a scene name stands for ("" when there is none), and a scene
    /// read from text already in memory: the two halves of load(), for
    /// loads prepared in steps.
    virtual std::string locate(std::string_view name) const = 0;
    virtual std::shared_ptr<const SceneDesc> loadText(std::string_view text, const std::string& file,
                                                      std::string& errors) const = 0;
};

/// The engine composes its parts; it is final, so its own calls to what it
/// implements of PlayerHost are direct.
class Engine final : public PlayerHost {
public:
    Engine(const Registry& registry, const SceneSource& scenes, Store& store, TraceSink& trace,
           EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- The parts ------------------------------------------------------------------
    ObjectTables& objects() override { return tables_; }
    const ObjectTables& objects() const { return tables_; }
    Scheduler& scheduler() { return sched_; }
    PhysicsBridge& physics() { return physics_; }
    AudioModel& audio() { return audio_; }
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    SceneSwitcher& scenes() { return scenes_; }
    const SceneSwitcher& scenes() const { return scenes_; }
    ads::AdsModel& ads() { return ads_; }
    PlayerControls& player() { return *player_; }

    /// Opens the starting scene: `loaded` (f 0) and its on-creation hooks.
    void open(std::shared_ptr<const SceneDesc> scene);

    // ---- One frame: begin, the frame's input, finish --------------------------
    /// Fixes the frame's delta (dt x the time scale in force) and delivers
    /// queued events.
    void beginFrame(double dt);
    // Input commands of step 1, in file order.
    void inputClick(std::string_view obj) override;
    void inputSlide(std::string_view obj, float value);
    void inputType(std::string_view obj, std::string_view text);
    void inputPut(std::string_view obj, Vec3 position);
    void inputTurn(std::string_view obj, Vec3 degrees);
    void inputCall(std::string_view obj, std::string_view script, std::string_view action,
                   const ActionArg& arg);
    void inputKey(std::string_view key) override;
    void inputKeyboard(std::string_view key);
    /// Text typed on a physical keyboard (UTF-8), for the focused TextInput.
    void inputText(std::string_view utf8);
    void inputMouse(int button) override;
    void inputAppPause(bool paused);
    // [ads] The advertising substitute (ads_bridge.cpp). `ad close` and
    // `ad available` queue events for the next frame's step 1.
    void inputAdClose();
    void inputAdAvailable(bool available);
    /// A subscription owned by `owner`, ended when that script is destroyed.
    void adSubscribe(const Script& owner, AdEventKind kind, detail::AdHandler handler);
    /// `move X Z` and `look YAW PITCH`: the touch-controls substitute's stick and view.
    void inputMove(float x, float z);
    void inputLook(float yaw, float pitch);
    /// `touch N down|move|up X Y`: finger N at (X, Y) in reference pixels of
    /// a 1280x720 screen, bottom-left origin, scaled to the screen.
    void inputTouch(int finger, PointerPhaseCode phase, float x, float y);
    void requestSnapshot() { snapshotWanted_ = true; }
    /// A hash of every object's id, flags and world pose and every script's
    /// fields, exact to the bit (`run --checksum`).
    uint64_t stateChecksum();
    /// Steps 2 to 6, then the snapshot if one was asked for.
    void finishFrame();

    bool quitRequested() const { return quit_; }
    int64_t frame() const { return frame_; }

    /// Objects carrying a FirstPersonController and a CharacterBody, in scene
    /// order (templates left out): what the controller drives each step,
    /// without walking the whole scene.
    const std::vector<uint32_t>& controllers() override {
        if (tables_.hookListsDirty || tables_.orderDirty) rebuildHookLists();
        return controllers_;
    }

    // ---- For tests and tools ---------------------------------------------------
    /// Runs the trigger-enter hooks of a volume's object for `other`, as a
    /// physics step would.
    void dispatchTriggerEnter(std::string_view volume, std::string_view other);
    uint32_t findObject(std::string_view id) const { return tables_.findObject(id); }
    const ObjectRec* object(uint32_t index) const { return tables_.object(index); }
    /// Scene order as it stands.
    const std::vector<uint32_t>& sceneOrder() { return tables_.sceneOrder(); }
    /// The scene description an object was built from (templates, copies and
    /// kept objects keep their own scene's), where its materials and clips
    /// are named; null for none.
    const SceneDesc* sceneDescOf(uint32_t object) const {
        const ObjectRec* o = tables_.object(object);
        return o ? scenes_.descOf(o->scene) : nullptr;
    }
    /// Which opening of a scene the object came with: a number never reused,
    /// so a scene opened again (or read into freed memory) is told apart.
    int sceneInstanceOf(uint32_t object) const {
        const ObjectRec* o = tables_.object(object);
        return o ? o->scene : 0;
    }
    const SceneDesc* openSceneDesc() const { return scenes_.openSceneDesc(); }
    uint32_t loadBackground(std::string_view name) { return scenes_.loadBackground(name, frame_); }
    bool asyncDone(uint32_t op) const { return scenes_.asyncDone(op); }
    float asyncProgress(uint32_t op) const { return scenes_.asyncProgress(op); }
    bool backgroundLoadPending() const { return scenes_.backgroundLoadPending(); }
    HandleId handleOf(uint32_t object) const { return tables_.handleOf(object); }
    Vec3 worldPosition(uint32_t object) const { return tables_.worldPosition(object); }
    Quat worldRotation(uint32_t object) const { return tables_.worldRotation(object); }
    Vec3 worldScale(uint32_t object) const { return tables_.worldScale(object); }

    // The character body, for the first-person controller: horizontal walk
    // velocity for the next steps, in world units a second; a jump taken by
    // the next step if the body stands on ground then; whether it stands on
    // ground now (synced first, like a query); its last step's motion.
    void setCharacterWalk(uint32_t object, Vec3 velocity) override { physics_.setCharacterWalk(object, velocity); }
    void requestCharacterJump(uint32_t object, float speed) override { physics_.requestCharacterJump(object, speed); }
    bool characterGrounded(uint32_t object) { return physics_.characterGrounded(object); }
    Vec3 characterVelocity(uint32_t object) { return physics_.characterVelocity(object); }
    const PhysicsTimes& physicsTimes() const { return physics_.times(); }
    void resetPhysicsTimes() { physics_.resetTimes(); }

    // ---- Drawing between physics steps ---------------------------------------
    /// Keeps the bodies' poses around each step for drawnPose (off by
    /// default: only interactive drawing needs them).
    void keepStepPoses(bool on) { physics_.keepStepPoses(on); }
    /// How far the time not yet stepped reaches into the next physics step (0..1).
    float stepFraction() const { return physics_.stepFraction(); }
    /// Where to draw an object, with step poses kept: bodies the last step
    /// moved, and whatever hangs below them, `alpha` of the way from their
    /// pose before that step to their pose after it; anything moved otherwise
    /// since (a script, `put`) is drawn where it is. Scripts and traces always
    /// see the stepped poses.
    void drawnPose(uint32_t object, float alpha, Vec3& position, Quat& rotation) const {
        physics_.drawnPose(object, alpha, position, rotation);
    }

    // ---- Settings, as app/, the renderer and tests read them --------------------
    void setQuality(int level) { settings_.setQuality(level); }
    int quality() const { return settings_.quality(); }
    void setAntiAliasing(int samples) { settings_.setAntiAliasing(samples); }
    int antiAliasing() const { return settings_.antiAliasing(); }
    ShadowQuality shadows() const { return settings_.shadows(); }
    int targetFrameRate() const { return settings_.targetFrameRate(); }
    void setCursor(bool touch, std::optional<CursorLock> lock, std::optional<bool> visible) {
        settings_.setCursor(touch, lock, visible);
    }
    CursorLock cursorLock(bool touch) const { return settings_.cursorLock(touch); }
    bool cursorVisible(bool touch) const { return settings_.cursorVisible(touch); }
    bool touchCursorSetLast() const { return settings_.touchCursorSetLast(); }
    /// The sky the renderer draws: the open scene's `settings.skybox` at each
    /// switch, then whatever scripts set (a sky material of the open scene).
    void setSkybox(std::string_view material);
    const std::string& skybox() const { return settings_.skybox(); }
    /// What the audio calls asked for since the last take, for the sound
    /// output of the windowed player (kept only once asked for: `run` plays nothing).
    using AudioEvent = engine::AudioEvent;
    void keepAudioEvents(bool on) { audio_.keepEvents(on); }
    std::vector<AudioEvent> takeAudioEvents() { return audio_.takeEvents(); }
    /// What scripts wrote to the log since the last take, for the windowed
    /// player's on-screen hints (kept only once asked for, like the audio).
    void keepLogMessages(bool on) { keepLog_ = on; }
    std::vector<std::string> takeLogMessages() { return std::exchange(logged_, {}); }

    // ---- Used by the platform layer (services.cpp) and the parts ------------------
    /// The live object a handle names; an unset reference reports itself once.
    ObjectRec* resolve(HandleId id);
    ObjectRec* resolveQuiet(HandleId id) { return tables_.resolveQuiet(id); }
    ComponentRec* resolveComponent(HandleId id, ComponentType want);
    ScriptRec* scriptRec(uint32_t id) { return tables_.scriptRec(id); }
    void* resolveScript(HandleId id, detail::ScriptTypeKey type);

    void setActive(uint32_t object, bool active);
    void setLayer(uint32_t object, int layer);
    void setEnabled(uint32_t object, uint16_t slot, bool on);
    void keep(uint32_t object);
    void destroy(uint32_t object, float seconds);
    HandleId instantiate(HandleId templ, Vec3 position, Quat rotation);

    void setWorldPosition(uint32_t object, Vec3 p);
    void setWorldRotation(uint32_t object, Quat q);
    void setLocalPose(uint32_t object, const Vec3* pos, const Quat* rot, const Vec3* scale) override;
    void setParent(uint32_t object, uint32_t parent, bool keepWorldPose);

    void invoke(uint32_t script, std::string_view method, float seconds);
    void startRoutine(uint32_t script, std::coroutine_handle<Routine::promise_type> h);
    void routineWait(uint32_t routine, detail::WaitKind kind, double seconds);

    float delta() const { return delta_; }
    double gameTime() const { return gameTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s);

    int32_t storeGet(std::string_view key, int32_t fallback) const;
    bool storeHas(std::string_view key) const;
    void storeSet(std::string_view key, int32_t value);

    bool keyDown(std::string_view key) const;
    bool keyboardDown(std::string_view key) const;
    bool mouseDown(int button) const;

    void quit();
    void openUrl(std::string_view address);
    void log(std::string_view message);
    void error(std::string_view message) override { out_.error(message); }
    int randomRange(int a, int b);
    int screenWidth() const override { return options_.screenWidth; }
    int screenHeight() const override { return options_.screenHeight; }
    /// The window was resized (interactive play): layout and touches follow.
    void setScreenSize(int width, int height) {
        if (width > 0 && height > 0) options_.screenWidth = width, options_.screenHeight = height;
    }

    // Navigation (nav_bridge.cpp): NavAgent components walk in step 5.
    void navSetDestination(HandleId agent, Vec3 destination);
    void navSetSpeed(HandleId agent, float speed);
    bool navDestination(HandleId agent, Vec3& destination);
    float navSpeed(HandleId agent);
    float navRemainingDistance(HandleId agent);
    /// The open scene's mesh path between two points (empty: none), for tools.
    std::vector<Vec3> navFindPath(Vec3 from, Vec3 to) const;

    // Component state, for the platform's handle classes.
    void setText(ComponentRec& c, uint32_t object, std::string_view text) override;
    void setButtonInteractable(ComponentRec& c, uint32_t object, bool on);
    void setSlider(ComponentRec& c, uint32_t object, float value, bool runBindings) override;
    void setLightIntensity(ComponentRec& c, uint32_t object, float v);
    /// An animation event: the first script of that class on the object, enabled or not.
    void runEvent(uint32_t object, std::string_view script, std::string_view action);
    /// The object at a "childId/..." path below `object` ("" is the object itself).
    uint32_t findBelow(uint32_t object, std::string_view path) const { return tables_.findBelow(object, path); }

    /// Writes a trace line.
    void emit(EventLine& line) { out_.emit(line); }
    EventLine event(std::string_view ev) const { return out_.event(ev); }
    const std::string& objectName(uint32_t object) const { return tables_.objectName(object); }

private:
    friend class SceneBuilder;

    struct Site {
        uint32_t script;
        std::string field;
        bool reported = false;
    };

    // frame steps
    void stepPhysics();
    void dispatchPairs(const std::vector<physics::PairEvent>& events);
    void stepStartAndUpdate();
    void stepTimed();
    void stepAnimation();
    void stepNavigation();
    void stepEndOfFrame();
    void writeSnapshot();
    void writeFieldValue(JsonWriter& out, const ScriptRec& script, size_t field);
    void resumeRoutine(uint32_t id);

    // objects
    uint32_t newObject();
    void refreshActive(uint32_t object, std::vector<uint32_t>& becameActive,
                       std::vector<uint32_t>& becameInactive);
    void afterActivity(const std::vector<uint32_t>& becameActive,
                       const std::vector<uint32_t>& becameInactive);
    void runCreate(const std::vector<uint32_t>& objects);
    void removeObjectTree(uint32_t object, bool runHooks);
    void freeObject(uint32_t object);
    void applyDestructions();
    void switchTo(std::shared_ptr<const SceneDesc> scene, bool async,
                  std::shared_ptr<const nav::PreparedNav> nav = nullptr);
    void navSceneSwitched(const SceneDesc& scene, std::shared_ptr<const nav::PreparedNav> prepared);

    // scripts
    void runAction(uint32_t script, uint16_t action, const ActionArg& arg);
    void runBindings(const std::vector<Binding>& bindings, const ActionArg* override);
    void reportSite(uint32_t site);
    uint32_t newSite(uint32_t script, std::string field);

    // Hook lists in scene order, rebuilt when the order or the scripts change.
    // Only scripts whose class has the hook are listed, so a hook a class
    // lacks costs nothing per frame; `runnable_` (by script id: alive,
    // started, enabled, object active in the hierarchy) is kept up to date as
    // those change, so the every-frame walk touches nothing else.
    struct HotEntry {
        Script* inst;
        void (*fn)(Script*);
        uint32_t script;
    };
    void rebuildHookLists();
    void updateRunnable(uint32_t object);

    const Registry& registry_;
    Store& store_;
    TraceSink& trace_;
    EngineOptions options_;
    int64_t frame_ = 0;
    TraceWriter out_{trace_, frame_};

    // The parts. Their order is their construction order: each may use the
    // ones before it.
    ObjectTables tables_;
    Scheduler sched_;
    Settings settings_{out_};
    AudioModel audio_{tables_, out_};
    SceneSwitcher scenes_;
    PhysicsBridge physics_{*this, tables_};

    std::vector<Site> sites_;
    std::vector<HotEntry> updateHot_;
    std::vector<uint32_t> pendingStart_;                   // not yet started
    // Buffers the frame's steps borrow, kept for their capacity.
    std::vector<uint32_t> startingBuf_, waitingBuf_;
    std::vector<Scheduler::Timed> dueBuf_;
    std::vector<Scheduler::FrameWait> waitsBuf_, endWaitsBuf_;
    std::vector<physics::PairEvent> pairEventsBuf_;
    std::vector<std::pair<uint32_t, uint16_t>> animList_;  // animation components
    std::vector<std::pair<uint32_t, uint16_t>> navList_;   // NavAgent components
    std::vector<uint32_t> controllers_;                    // see controllers()
    std::vector<uint8_t> runnable_;

    float delta_ = 0;
    double frameDeltaExact_ = 0;
    double gameTime_ = 0;
    float timeScale_ = 1;
    bool inEndOfFrame_ = false;
    bool snapshotWanted_ = false;
    bool quit_ = false;
    bool keepLog_ = false;
    std::vector<std::string> logged_;
    bool paused_ = false;
    bool opened_ = false;

    std::vector<std::string> keys_, keyboard_;
    std::vector<int> mouse_;
    uint64_t rng_;
    std::unique_ptr<PlayerControls> player_;

    std::unique_ptr<NavRuntime> nav_;

    // [ads] Last, so that the trace and frame it refers to come first.
    void deliverAdEvents();
    Script* adSubscriber(uint32_t script, uint32_t gen);
    ads::AdsModel ads_{trace_, frame_};
};

/// The engine the platform layer talks to (one per thread; set while it runs).
/// Inline and constant-initialised, so a script's every read of the frame's
/// delta costs a load, not a call.
inline thread_local Engine* tlsCurrentEngine = nullptr;
inline Engine* currentEngine() { return tlsCurrentEngine; }
inline void setCurrentEngine(Engine* e) { tlsCurrentEngine = e; }

}  // namespace dusk::engine
