#pragma once
// The engine's services as scripts see them: time, scenes, objects, the store,
// input, quality, the application, the cursor, the log and random numbers.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk {

namespace detail {
/// The running frame's scaled delta, written by the engine when a frame
/// begins. Read inline: nearly every script reads it every frame.
inline thread_local float frameDelta = 0;
}  // namespace detail

struct Time {
    /// This frame's scaled delta in seconds, the same in every hook of the frame.
    static float deltaTime() { return detail::frameDelta; }
    /// Game time in seconds: the sum of the deltas so far.
    static double time();
    static float timeScale();
    /// Applies from the next frame on; writes `timescale` when it changes.
    static void setTimeScale(float scale);
    static int64_t frameCount();
};

struct Scenes {
    /// Replaces the open scenes at the end of this frame; the rest of the
    /// calling action still runs.
    static void load(std::string_view name);
    /// Prepares the scene in the background; it replaces the open scenes once
    /// ready, at a frame boundary.
    static AsyncOperation loadAsync(std::string_view name);
    /// Keeps an object (and its descendants) across scene changes.
    static void keepAcrossScenes(const GameObject& object);
};

struct Objects {
    /// Removes the object at the end of the frame, or after `seconds` of game time.
    static void destroy(const GameObject& object, float seconds = 0);
    /// Copies a template at a pose; the copy is a root at the end of the scene order.
    static GameObject instantiate(const Template& templ, Vec3 position, Quat rotation);
};

struct Store {
    static int32_t getInt(std::string_view key, int32_t fallback = 0);
    static bool hasKey(std::string_view key);
    /// Durable when it returns; writes `store`.
    static void setInt(std::string_view key, int32_t value);
};

/// Virtual keys and mouse buttons of the touch-controls package, and the
/// engine's own keyboard.
struct Input {
    /// Virtual key ("E", "Escape", "Space", "LeftShift") went down this frame.
    static bool keyDown(std::string_view key);
    /// Virtual mouse button went down this frame.
    static bool mouseButtonDown(int button);
    /// The engine's keyboard key ("f") went down this frame.
    static bool keyboardDown(std::string_view key);
};

enum class ShadowQuality : uint8_t { None, Hard, Soft };

struct Quality {
    /// 0 Low, 1 Medium, 2 High, 3 Ultra; replaces anti-aliasing and shadows.
    static void setLevel(int level);
    static int level();
    static void setAntiAliasing(int samples);
    static int antiAliasing();
    static void setShadows(ShadowQuality q);
    static ShadowQuality shadows();
};

/// The open scene's sky.
struct Rendering {
    /// A sky of the scene's materials; writes `skybox` when it changes. A key
    /// that names no sky writes `error` and changes nothing.
    static void setSkybox(const Material& sky);
    static Material skybox();
};

struct Screen {
    static int width();
    static int height();
};

struct Application {
    static void quit();
    static void openUrl(std::string_view address);
    /// -1: none.
    static void setTargetFrameRate(int fps);
    static int targetFrameRate();
};

enum class CursorLock : uint8_t { None, Locked, Confined };

/// The engine's own cursor.
struct Cursor {
    static void setLockMode(CursorLock mode);
    static CursorLock lockMode();
    static void setVisible(bool visible);
    static bool visible();
};

/// The touch-controls package's own cursor pair, apart from the engine's.
struct TouchCursor {
    static void setLockMode(CursorLock mode);
    static CursorLock lockMode();
    static void setVisible(bool visible);
    static bool visible();
};

struct Log {
    static void write(std::string_view message);
};

struct Random {
    /// Uniform in [a, b); b <= a gives a.
    static int range(int a, int b);
};

}  // namespace dusk
