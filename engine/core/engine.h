#pragma once
// The host engine: owns the open scenes' objects and scripts, runs the frame
// loop and writes the trace. Every frame runs six steps in this order, and the
// rest of the engine names them by number: 1 input (the input script's
// commands, the touch controls, advertising events), 2 physics, 3 start and
// every-frame hooks, 4 delayed calls and waits, 5 animation, 6 end of frame
// (end-of-frame waits, destruction, scene switches). A snapshot asked for in
// a frame is written after its step 6.
//
// [SECTIONS] engine.cpp: frame loop, scheduler, routines, scene switching.
//            objects.cpp: objects, transforms, activation, destruction, copies.
//            services.cpp: what platform/ declares, on top of this class.
//            scene_build.cpp: a loaded scene description turned into objects.
//            snapshot.cpp: the trace's snapshot line.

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
#include "engine/core/trace_out.h"
#include "engine/core/world.h"
#include "engine/script/registry.h"
#include "platform/services.h"

namespace dusk::engine {

struct SceneDesc;
struct AnimAssets;
class Store;
class TraceSink;
class SceneLoaderService;
class PlayerControls;
struct NavRuntime;
namespace nav {
struct PreparedNav;
}
/// Down, move, up (PlayerControls' PointerPhase, without its header here).
using PointerPhaseCode = uint8_t;
namespace physics {
class World;
struct SyncSpec;
struct PairEvent;
}  // namespace physics

/// Where the physics steps spent their time, summed since the last reset (for
/// the benchmark).
struct PhysicsTimes {
    double syncUs = 0, bulletUs = 0, pairsUs = 0, hooksUs = 0;
    int64_t steps = 0;
};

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

class Engine {
public:
    Engine(const Registry& registry, const SceneSource& scenes, Store& store, TraceSink& trace,
           EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Opens the starting scene: `loaded` (f 0) and its on-creation hooks.
    void open(std::shared_ptr<const SceneDesc> scene);

    // ---- One frame: begin, the frame's input, finish --------------------------
    /// Fixes the frame's delta (dt x the time scale in force) and delivers
    /// queued events.
    void beginFrame(double dt);
    // Input commands of step 1, in file order.
    void inputClick(std::string_view obj);
    void inputSlide(std::string_view obj, float value);
    void inputType(std::string_view obj, std::string_view text);
    void inputPut(std::string_view obj, Vec3 position);
    void inputTurn(std::string_view obj, Vec3 degrees);
    void inputCall(std::string_view obj, std::string_view script, std::string_view action,
                   const ActionArg& arg);
    void inputKey(std::string_view key);
    void inputKeyboard(std::string_view key);
    /// Text typed on a physical keyboard (UTF-8), for the focused TextInput.
    void inputText(std::string_view utf8);
    void inputMouse(int button);
    void inputAppPause(bool paused);
    // [ads] The advertising substitute (ads_bridge.cpp). `ad close` and
    // `ad available` queue events for the next frame's step 1.
    void inputAdClose();
    void inputAdAvailable(bool available);
    ads::AdsModel& ads() { return ads_; }
    /// A subscription owned by `owner`, ended when that script is destroyed.
    void adSubscribe(const Script& owner, AdEventKind kind, detail::AdHandler handler);
    /// `move X Z` and `look YAW PITCH`: the touch-controls substitute's stick and view.
    void inputMove(float x, float z);
    void inputLook(float yaw, float pitch);
    /// `touch N down|move|up X Y`: finger N at (X, Y) in reference pixels of
    /// a 1280x720 screen, bottom-left origin, scaled to the screen.
    void inputTouch(int finger, PointerPhaseCode phase, float x, float y);
    PlayerControls& player() { return *player_; }
    /// Objects carrying a FirstPersonController and a CharacterBody, in scene
    /// order (templates left out): what the controller drives each step,
    /// without walking the whole scene.
    const std::vector<uint32_t>& controllers() {
        if (hookListsDirty_ || orderDirty_) rebuildHookLists();
        return controllers_;
    }

    // ---- The character body, for the first-person controller ------------------
    // (implemented with the physics). Horizontal walk velocity for the next
    // steps, in world units a second; a jump taken by the next step if the
    // body stands on ground then; whether it stands on ground now.
    void setCharacterWalk(uint32_t object, Vec3 velocity);
    void requestCharacterJump(uint32_t object, float speed);
    bool characterGrounded(uint32_t object);  // syncs the world first, like a query
    /// Velocity of a character body (its last step's motion), for collisions.
    Vec3 characterVelocity(uint32_t object);
    void requestSnapshot() { snapshotWanted_ = true; }
    /// Steps 2 to 6, then the snapshot if one was asked for.
    void finishFrame();

    bool quitRequested() const { return quit_; }
    int64_t frame() const { return frame_; }

    // ---- For tests and tools ---------------------------------------------------
    /// Runs the trigger-enter hooks of a volume's object for `other`, as a
    /// physics step would.
    void dispatchTriggerEnter(std::string_view volume, std::string_view other);
    /// The object with this id in the open scenes (0: none).
    uint32_t findObject(std::string_view id) const;
    const ObjectRec* object(uint32_t index) const;
    /// Scene order as it stands.
    const std::vector<uint32_t>& sceneOrder();
    /// The scene description an object was built from (templates, copies and
    /// kept objects keep their own scene's), where its materials and clips
    /// are named; null for none.
    const SceneDesc* sceneDescOf(uint32_t object) const;
    /// Which opening of a scene the object came with: a number never reused,
    /// so a scene opened again (or read into freed memory) is told apart.
    int sceneInstanceOf(uint32_t object) const;
    /// The open scene's description (its settings: ambient, fog, sky).
    const SceneDesc* openSceneDesc() const;

    // ---- Drawing between physics steps ---------------------------------------
    /// Keeps the bodies' poses around each step for drawnPose (off by
    /// default: only interactive drawing needs them).
    void keepStepPoses(bool on) { keepStepPoses_ = on; }
    /// How far the time not yet stepped reaches into the next physics step (0..1).
    float stepFraction() const;
    /// Where to draw an object, with step poses kept: bodies the last step
    /// moved, and whatever hangs below them, `alpha` of the way from their
    /// pose before that step to their pose after it; anything moved otherwise
    /// since (a script, `put`) is drawn where it is. Scripts and traces always
    /// see the stepped poses.
    void drawnPose(uint32_t object, float alpha, Vec3& position, Quat& rotation) const;
    bool backgroundLoadPending() const;

    // ---- Used by the platform layer (services.cpp) -----------------------------
    ObjectRec* resolve(HandleId id);
    ObjectRec* resolveQuiet(HandleId id);
    ComponentRec* resolveComponent(HandleId id, ComponentType want);
    ScriptRec* scriptRec(uint32_t id);
    void* resolveScript(HandleId id, detail::ScriptTypeKey type);
    HandleId handleOf(uint32_t object) const;

    void setActive(uint32_t object, bool active);
    void setLayer(uint32_t object, int layer);
    void setEnabled(uint32_t object, uint16_t slot, bool on);
    void keep(uint32_t object);
    void destroy(uint32_t object, float seconds);
    HandleId instantiate(HandleId templ, Vec3 position, Quat rotation);

    Vec3 worldPosition(uint32_t object) const;
    Quat worldRotation(uint32_t object) const;
    Vec3 worldScale(uint32_t object) const;
    void setWorldPosition(uint32_t object, Vec3 p);
    void setWorldRotation(uint32_t object, Quat q);
    void setLocalPose(uint32_t object, const Vec3* pos, const Quat* rot, const Vec3* scale);
    void setParent(uint32_t object, uint32_t parent, bool keepWorldPose);

    void invoke(uint32_t script, std::string_view method, float seconds);
    void startRoutine(uint32_t script, std::coroutine_handle<Routine::promise_type> h);
    void routineWait(uint32_t routine, detail::WaitKind kind, double seconds);

    void loadImmediate(std::string_view name);
    uint32_t loadBackground(std::string_view name);
    bool asyncDone(uint32_t op) const;
    float asyncProgress(uint32_t op) const;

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

    void setQuality(int level);
    int quality() const { return quality_; }
    void setAntiAliasing(int samples);
    int antiAliasing() const { return aa_; }
    void setShadows(ShadowQuality q);
    ShadowQuality shadows() const { return shadows_; }
    void setTargetFrameRate(int fps);
    int targetFrameRate() const { return targetFps_; }
    void setCursor(bool touch, std::optional<CursorLock> lock, std::optional<bool> visible);
    CursorLock cursorLock(bool touch) const { return touch ? touchLock_ : engineLock_; }
    bool cursorVisible(bool touch) const { return touch ? touchVisible_ : engineVisible_; }
    /// Whether the touch controls' pair was set last (the OS cursor follows that pair).
    bool touchCursorSetLast() const { return touchCursorLast_; }
    void quit();
    void openUrl(std::string_view address);
    void log(std::string_view message);
    void error(std::string_view message);
    int randomRange(int a, int b);
    int screenWidth() const { return options_.screenWidth; }
    int screenHeight() const { return options_.screenHeight; }
    /// The window was resized (interactive play): layout and touches follow.
    void setScreenSize(int width, int height) {
        if (width > 0 && height > 0) options_.screenWidth = width, options_.screenHeight = height;
    }

    // Physics (physics_bridge.cpp). The world follows the objects: it is synced
    // before each step and each query when anything may have changed.
    void physicsSync();
    physics::World& physicsWorld();
    void markPhysicsDirty() { physicsDirty_ = true; }
    /// `put` and `turn`: the bodies they move lose their velocity.
    void physicsPoseReset(uint32_t object);
    /// A script wrote a character body's rotation: it loses its velocity too.
    void physicsRotationWritten(uint32_t object);
    bool queriesHitTriggers() const;
    int layerIndex(std::string_view name) const;
    const PhysicsTimes& physicsTimes() const { return physicsTimes_; }
    void resetPhysicsTimes() { physicsTimes_ = {}; }

    // Navigation (nav_bridge.cpp): NavAgent components walk in step 5.
    void navSetDestination(HandleId agent, Vec3 destination);
    void navSetSpeed(HandleId agent, float speed);
    bool navDestination(HandleId agent, Vec3& destination);
    float navSpeed(HandleId agent);
    float navRemainingDistance(HandleId agent);
    /// The open scene's mesh path between two points (empty: none), for tools.
    std::vector<Vec3> navFindPath(Vec3 from, Vec3 to) const;

    // Component state, for the platform's handle classes.
    void setText(ComponentRec& c, uint32_t object, std::string_view text);
    void setButtonInteractable(ComponentRec& c, uint32_t object, bool on);
    void setSlider(ComponentRec& c, uint32_t object, float value, bool runBindings);
    void setLightIntensity(ComponentRec& c, uint32_t object, float v);
    /// The sky the renderer draws: the open scene's `settings.skybox` at each
    /// switch, then whatever scripts set.
    void setSkybox(std::string_view material);
    const std::string& skybox() const { return skybox_; }
    // Audio sources (audio.cpp). Every call writes its line; a hidden or
    // switched-off source sounds nothing.
    void audioPlay(ComponentRec& c, uint32_t object);
    void audioStop(ComponentRec& c, uint32_t object);
    void audioOneShot(ComponentRec& c, uint32_t object, std::string_view clip, float volumeScale);
    void audioSetVolume(ComponentRec& c, uint32_t object, float v);
    void audioAtPoint(std::string_view clip, Vec3 at, float volume);
    /// What the audio calls asked for since the last take, for the sound
    /// output of the windowed player (kept only once asked for: `run` plays nothing).
    struct AudioEvent {
        enum class Kind : uint8_t { Play, Stop, OneShot, AtPoint } kind = Kind::Play;
        uint32_t object = 0;  // the source's object (none for AtPoint)
        uint16_t slot = 0;    // the source's component position
        std::string clip;
        float volume = 1;     // a one-shot's scale, or the volume at the point
        Vec3 at;
    };
    void keepAudioEvents(bool on) { keepAudioEvents_ = on; }
    std::vector<AudioEvent> takeAudioEvents() { return std::exchange(audioEvents_, {}); }
    /// Sources with playOnAwake start as their objects become active in the hierarchy.
    void audioAwake(const std::vector<uint32_t>& becameActive);
    void audioHidden(const std::vector<uint32_t>& becameInactive);
    /// An animation event: the first script of that class on the object, enabled or not.
    void runEvent(uint32_t object, std::string_view script, std::string_view action);
    /// The object at a "childId/..." path below `object` ("" is the object itself).
    uint32_t findBelow(uint32_t object, std::string_view path) const;

    /// Writes a trace line.
    void emit(EventLine& line);
    EventLine event(std::string_view ev) const { return EventLine(frame_, ev); }
    const std::string& objectName(uint32_t object) const;  // its id as traces write it

private:
    friend class SceneBuilder;

    struct Timed {
        double due;
        int64_t requestFrame;
        uint64_t seq;
        enum Kind : uint8_t { Call, Wait, Destroy } kind;
        uint32_t script = 0;   // Call
        uint32_t scriptGen = 0;
        uint16_t action = 0;
        uint32_t routine = 0;  // Wait
        uint32_t object = 0;   // Destroy, and the owner of a Call
        uint32_t objectGen = 0;
    };
    struct FrameWait {
        uint32_t routine;
        int64_t requestFrame;
        bool duringEnd;  // asked during step 6: resumes in the next frame's
    };
    struct RoutineRec {
        std::coroutine_handle<Routine::promise_type> handle;
        uint32_t object = 0;
        uint32_t objectGen = 0;
        bool running = false;
        bool killed = false;
    };
    struct BackgroundLoad;
    struct Site {
        uint32_t script;
        std::string field;
        bool reported = false;
    };

    // frame steps
    void stepPhysics();
    void physicsWriteBack();
    void dispatchPairs(const std::vector<physics::PairEvent>& events);
    void stepStartAndUpdate();
    void stepTimed();
    void stepAnimation();
    void stepNavigation();
    void stepEndOfFrame();
    void writeSnapshot();
    void writeFieldValue(std::string& out, const ScriptRec& script, size_t field);

    // scheduler
    void resumeRoutine(uint32_t id);
    void killRoutinesOf(uint32_t object);
    void dropRoutine(uint32_t id);

    // objects
    uint32_t newObject();
    void rebuildOrder();
    void refreshActive(uint32_t object, std::vector<uint32_t>& becameActive,
                       std::vector<uint32_t>& becameInactive);
    void afterActivity(const std::vector<uint32_t>& becameActive,
                       const std::vector<uint32_t>& becameInactive);
    void runCreate(const std::vector<uint32_t>& objects);
    void removeObjectTree(uint32_t object, bool runHooks);
    void collectSubtree(uint32_t object, std::vector<uint32_t>& out) const;
    void freeObject(uint32_t object);
    bool isAncestor(uint32_t maybeAncestor, uint32_t object) const;
    void applyDestructions();

    // scenes
    void switchTo(std::shared_ptr<const SceneDesc> scene, bool async,
                  std::shared_ptr<const nav::PreparedNav> nav = nullptr);
    void navSceneSwitched(const SceneDesc& scene, std::shared_ptr<const nav::PreparedNav> prepared);
    void progressBackgroundLoads();

    // scripts
    void runAction(uint32_t script, uint16_t action, const ActionArg& arg);
    void runBindings(const std::vector<Binding>& bindings, const ActionArg* override);
    void reportSite(uint32_t site);
    uint32_t newSite(uint32_t script, std::string field);
    const ClassInfo* classOf(uint32_t script) const;

    const Registry& registry_;
    const SceneSource& scenes_;
    Store& store_;
    TraceSink& trace_;
    EngineOptions options_;

    std::vector<ObjectRec> objects_;
    std::vector<uint32_t> freeObjects_;
    std::vector<ScriptRec> scripts_;
    std::vector<uint32_t> freeScripts_;
    std::vector<uint32_t> roots_;
    std::vector<uint32_t> order_;
    bool orderDirty_ = true;
    std::unordered_map<std::string, uint32_t> ids_;
    std::vector<Site> sites_;

    struct SceneInstance {
        std::shared_ptr<const SceneDesc> desc;
        std::string name;
        std::vector<HandleId> descToObject;  // desc index -> object (templates included)
        std::shared_ptr<AnimAssets> anims;  // clips and machines, shared by every component of the scene
        std::unordered_map<uint32_t, int> copies;  // template object -> copies made
    };
    std::map<int, SceneInstance> sceneInstances_;
    int sceneCounter_ = 0;
    int currentScene_ = 0;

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
    std::vector<HotEntry> updateHot_;
    std::vector<uint32_t> pendingStart_;                   // not yet started
    std::vector<std::pair<uint32_t, uint16_t>> animList_;  // animation components
    std::vector<std::pair<uint32_t, uint16_t>> navList_;   // NavAgent components
    std::vector<uint32_t> controllers_;                    // see controllers()
    std::vector<uint8_t> runnable_;
    bool hookListsDirty_ = true;
    void rebuildHookLists();
    void updateRunnable(uint32_t object);

    std::vector<Timed> timed_;
    uint64_t seq_ = 0;
    std::vector<FrameWait> nextFrameWaits_;
    std::vector<FrameWait> endWaits_;
    std::unordered_map<uint32_t, RoutineRec> routines_;
    uint32_t nextRoutine_ = 1;
    std::vector<std::pair<uint32_t, uint32_t>> destroyQueue_;  // object, gen

    std::shared_ptr<const SceneDesc> immediateLoad_;  // read at the request, switched in at step 6
    std::vector<std::unique_ptr<BackgroundLoad>> loads_;
    uint32_t nextLoad_ = 1;

    int64_t frame_ = 0;
    float delta_ = 0;
    double gameTime_ = 0;
    float timeScale_ = 1;
    bool inEndOfFrame_ = false;
    bool snapshotWanted_ = false;
    bool quit_ = false;
    bool paused_ = false;
    bool opened_ = false;

    std::vector<std::string> keys_, keyboard_;
    std::vector<int> mouse_;

    int quality_ = 2;
    int aa_ = 4;
    ShadowQuality shadows_ = ShadowQuality::Soft;
    int targetFps_ = -1;
    CursorLock engineLock_ = CursorLock::None, touchLock_ = CursorLock::None;
    bool engineVisible_ = true, touchVisible_ = true;
    bool touchCursorLast_ = false;
    uint64_t rng_;
    std::unique_ptr<PlayerControls> player_;
    std::string skybox_;
    bool keepAudioEvents_ = false;
    std::vector<AudioEvent> audioEvents_;

    std::unique_ptr<physics::World> physics_;
    std::unique_ptr<physics::SyncSpec> physicsSpec_;  // reused between syncs
    std::vector<int32_t> physicsBodyOf_;              // object -> body index in physicsSpec_, -1
    double physicsAccumulator_ = 0;
    // Bodies' world poses around the last physics step they moved in, for drawing.
    struct StepPose {
        uint64_t step = 0;
        uint32_t gen = 0;
        bool rotates = true;  // character bodies move only; their turning is the controller's
        Vec3 beforePos, afterPos;
        Quat beforeRot, afterRot;
    };
    std::unordered_map<uint32_t, StepPose> stepPoses_;
    bool keepStepPoses_ = false;
    uint64_t stepCount_ = 0;
    double frameDeltaExact_ = 0;
    bool physicsDirty_ = true;
    bool physicsWriting_ = false;  // writing back: not a pose change of the engine's own
    PhysicsTimes physicsTimes_;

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
