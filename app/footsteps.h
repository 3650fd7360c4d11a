#pragma once
// The player's footsteps in the windowed player: a foot lands every half
// second while the body walks on the ground, faster while it runs, and each
// footfall sounds like what lies under it (boards, grass or gravel). Heard
// only: nothing here reaches the scene, its scripts or a trace, so `run`
// plays none of it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace dusk::engine {
class Engine;
}

namespace dusk::app {

enum class Surface : uint8_t { Wood, Grass, Gravel };

/// What a name says the ground is made of, if it says: an object's tag
/// ("Grass"), a texture file ("textures/floorboards.png") or a material key
/// ("gravelPath"), by the words in it, in any letter case.
std::optional<Surface> surfaceFromName(std::string_view name);

/// When the feet land. A walk starts with its first footfall half an
/// interval in; stopping, leaving the ground or a paused game (no time
/// passing) starts it afresh. Switching between walking and running keeps
/// the stride where it is.
class StepClock {
public:
    static constexpr float kWalkInterval = 0.5f;  // seconds between footfalls
    static constexpr float kRunInterval = 0.32f;

    /// `dt` seconds of game time; `walking`: moving on the ground. True when
    /// a foot lands within them.
    bool advance(float dt, bool walking, bool running);

private:
    float phase_ = 0.5f;  // of the interval, toward the next footfall
};

struct Footstep {
    Surface surface = Surface::Wood;
    int take = 0;  // which of the surface's recordings, 0..kTakes-1
    Vec3 at;       // where the foot lands
    float volume = 1;
};

/// The footstep clock kept on the engine's player: the first live, shown
/// object with a FirstPersonController and a CharacterBody.
class Footsteps {
public:
    static constexpr int kTakes = 4;
    /// Below this speed (world units a second) the body stands.
    static constexpr float kMinSpeed = 0.5f;

    /// The clip key a take plays under, and its file under the content folder.
    static std::string clipKey(Surface surface, int take);
    static std::string clipFile(Surface surface, int take);

    /// After each engine frame: the footfall in that frame, if any.
    std::optional<Footstep> update(engine::Engine& engine);

    /// What lies under `object`'s feet: the first solid straight below it
    /// that is not itself or something it carries, told by its tag, else its
    /// Mesh's texture, else its material's key. Floorboards when nothing says.
    static Surface surfaceUnder(engine::Engine& engine, uint32_t object, float reach);

private:
    StepClock clock_;
    uint32_t random_ = 0x2545F491u;  // the takes' own sequence, not the game's random numbers
    int lastTake_[3] = {-1, -1, -1};
};

}  // namespace dusk::app
