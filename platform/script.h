#pragma once
// The script side of the engine: the base every script class derives from,
// references to other scripts, the field and action tables, and routines.
//
// A script is a plain class. Its hooks are ordinary member functions found by
// name (onCreate, start, update, onTriggerEnter/Stay/Exit, onCollisionBegin/End,
// onAppPause, onDestroy); the engine visits only the scripts whose class has the
// hook, so a hook a class leaves out costs nothing per frame. Next to its
// fields each class lists them in declared order, and its actions:
//
//     static constexpr auto fields = std::tuple{
//         dusk::field<&SceneLoader::delayLoading>("delayLoading"),
//         dusk::field<&SceneLoader::asyncLoad>("asyncLoad", dusk::runtime),
//     };
//     static constexpr auto actions = std::tuple{
//         dusk::action<&SceneLoader::DoneAnim>("DoneAnim"),
//     };

#include <coroutine>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/handles.h"

namespace dusk {

// ---- Field and action tables ------------------------------------------------

enum FieldFlag : uint8_t {
    /// State that only the code fills in: not settable from a scene file,
    /// still written in snapshots.
    runtime = 1,
    /// A text that names a scene: `check` warns when no scene has that name.
    sceneName = 2,
};

template <auto Member>
struct FieldDef {
    std::string_view name;
    uint8_t flags = 0;
};

template <auto Member>
constexpr FieldDef<Member> field(std::string_view name, uint8_t flags = 0) {
    return {name, flags};
}

enum class Access : uint8_t { Public, Private };

/// Private actions are reached by delayed calls only; bindings, animation
/// events and `call` reach public ones.
template <auto Method>
struct ActionDef {
    std::string_view name;
    Access access = Access::Public;
};

template <auto Method>
constexpr ActionDef<Method> action(std::string_view name, Access access = Access::Public) {
    return {name, access};
}

/// Member names of an enumeration used as a field. A script declares, next to
/// its enum, `constexpr auto enumMembers(MyEnum) { return std::array{...}; }`.
struct EnumMember {
    std::string_view name;
    int value;
};

// ---- Routines ---------------------------------------------------------------

/// Waits this many seconds of game time (stands still while time scale is 0).
struct WaitForSeconds {
    float seconds;
};
/// Resumes in the next frame (after its delayed calls).
struct NextFrame {};
/// Resumes at the end of this frame.
struct EndOfFrame {};

namespace detail {
enum class WaitKind : uint8_t { Seconds, NextFrame, EndOfFrame };
/// Implemented by the engine: parks the running routine `routine`.
void routineWait(uint32_t routine, WaitKind kind, double seconds);
}  // namespace detail

/// A resumable routine: a coroutine member of a script, started with
/// Script::startRoutine. It stops for good when its object stops being active
/// in the hierarchy or is destroyed.
class Routine {
public:
    struct promise_type {
        uint32_t routine = 0;  // the engine's id, set when the routine is started

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct Awaiter {
            detail::WaitKind kind;
            double seconds;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) const {
                detail::routineWait(h.promise().routine, kind, seconds);
            }
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitForSeconds w) { return {detail::WaitKind::Seconds, w.seconds}; }
        Awaiter await_transform(NextFrame) { return {detail::WaitKind::NextFrame, 0}; }
        Awaiter await_transform(EndOfFrame) { return {detail::WaitKind::EndOfFrame, 0}; }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    /// Hands the coroutine over (to the engine).
    std::coroutine_handle<promise_type> release() { return std::exchange(h_, {}); }

private:
    std::coroutine_handle<promise_type> h_;
};

// ---- The script base ----------------------------------------------------------

class Script;

namespace detail {
/// Identity of a script class, for checked references.
using ScriptTypeKey = const void*;
template <class T>
struct ScriptTypeTag {
    static constexpr char tag = 0;
};
template <class T>
constexpr ScriptTypeKey scriptTypeKey() {
    return &ScriptTypeTag<T>::tag;
}
/// Implemented by the engine: the script instance a reference points at, or
/// nullptr (destroyed, missing, or unset: the last writes its one `error`).
void* resolveScript(HandleId id, ScriptTypeKey type);
/// Implemented by the engine: the handle that names this script instance
/// (its object and component position), null when it is gone.
HandleId scriptHandle(const Script* script);
}  // namespace detail

/// A reference to another script (the first script of class T on an object).
template <class T>
class Ref {
public:
    constexpr Ref() = default;
    constexpr explicit Ref(HandleId id) : id_(id) {}
    /// A reference to a script found at run time (GameObject::getScript).
    static Ref of(const T* script) { return script ? Ref(detail::scriptHandle(script)) : Ref(); }

    /// The script, or nullptr when the reference is unset or its target gone.
    T* get() const { return static_cast<T*>(detail::resolveScript(id_, detail::scriptTypeKey<T>())); }
    bool valid() const { return detail::resolveScript(id_, nullptr) != nullptr; }
    GameObject gameObject() const;

    HandleId handleId() const { return id_; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }

private:
    HandleId id_;
};

/// A background scene load in progress (see Scenes::loadAsync).
class AsyncOperation {
public:
    constexpr AsyncOperation() = default;
    constexpr explicit AsyncOperation(uint32_t id) : id_(id) {}
    bool isDone() const;
    /// 0..1.
    float progress() const;
    bool valid() const { return id_ != 0; }
    uint32_t id() const { return id_; }

private:
    uint32_t id_ = 0;
};

/// The base of every script class. Holds only its own identity; hooks are not
/// virtual (see the top of this file).
class Script {
public:
    /// Virtual so that a script can be found by an interface it implements
    /// (GameObject::getScript); hooks stay plain member functions.
    virtual ~Script() = default;

    GameObject gameObject() const;
    Transform transform() const;

    /// Switched-off scripts run no start, every-frame, trigger, collision or
    /// application hooks; everything else still reaches them.
    bool enabled() const;
    void setEnabled(bool on) const;

    /// Calls this script's action `method` (public or private) after `seconds`
    /// of game time. A name the class lacks writes `error` and schedules nothing.
    void invoke(std::string_view method, float seconds) const;

    /// Starts a routine: it runs at once up to its first wait.
    void startRoutine(Routine routine) const;

    /// The engine's id for this instance.
    uint32_t scriptId() const { return self_; }

private:
    friend struct ScriptAccess;
    uint32_t self_ = 0;
};

template <class T>
T* GameObject::getScript() const {
    Script* found[32];
    size_t n = detail::scriptsOn(id_, found, 32);
    for (size_t i = 0; i < n; ++i)
        if (T* t = dynamic_cast<T*>(found[i])) return t;
    return nullptr;
}

template <class T>
GameObject Ref<T>::gameObject() const {
    T* s = get();
    return s ? static_cast<const Script*>(s)->gameObject() : GameObject{};
}

}  // namespace dusk
