#pragma once
// Clips: timed pose tracks and events, and the playhead that runs one. Both
// state machines (engine/anim/animator.h) and clip players
// (engine/anim/clip_player.h) play clips through a Playhead.
//
// Time rules shared by everything here:
// - normalised time = elapsed / length; within 1e-9 of a whole number counts
//   as that number; a clip of length 0 is at 1 at once; a looping clip of
//   non-zero length reports only the fractional part, a non-looping one goes
//   on past 1.
// - an event at clip time t fires in a step that takes the clip's time from
//   below t (its time at the end of the previous step) to t or beyond, with
//   the same 1e-9 tolerance, so a run of 1/60 s frames reaches an event at 1.0
//   in the 60th frame even though the double sum falls short by an ulp.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_host.h"
#include "platform/math.h"

namespace dusk::engine::anim {

/// Times closer than this (seconds, or normalised units) count as equal.
inline constexpr double kTimeTolerance = 1e-9;
/// A looping clip fires the events of at most this many passes in one step
/// (a huge delta on a tiny clip would otherwise stall the frame); the latest
/// passes are the ones kept.
inline constexpr long kMaxPassesPerStep = 1000;

struct TrackKey {
    double time = 0;  // seconds from the clip's start
    Vec3 value;       // position, Euler degrees or scale
};

struct TrackDef {
    std::string path;  // "" = the animated object, else "childId/..." below it
    TrackProperty property = TrackProperty::Position;
    std::vector<TrackKey> keys;  // sorted by time (checkClip)
};

struct ClipEventDef {
    double time = 0;     // seconds from the clip's start, 0..length
    std::string script;  // class name of the script that runs it
    std::string action;  // public action of that class
};

struct ClipDef {
    std::string key;  // the clip's key in `animations`; what `anim` `play` writes
    double length = 0;
    bool loop = false;
    std::vector<TrackDef> tracks;
    std::vector<ClipEventDef> events;  // any order; fired in time order, ties in list order
};

/// "" when the clip is sound, else what is wrong with it (the loader adds the
/// file and JSON path): a negative or non-finite length, key times out of
/// order or non-finite, an event time that is negative or non-finite, or past
/// the length of a looping clip (it could never fire once per pass).
std::string checkClip(const ClipDef& clip);

/// Normalised time of `clip` after `elapsed` seconds (rules at the top).
double normalizedTime(const ClipDef& clip, double elapsed);

/// The track's value at clip time `time`: linear between keys, held outside
/// them; nothing for a track without keys. Rotations interpolate their Euler
/// degrees component by component.
std::optional<Vec3> sampleTrack(const TrackDef& track, double time);

/// Indices into clip.events that a step from `from` to `to` (elapsed
/// seconds) fires, in firing order. `fromStart`: the clip was (re)started
/// since the last step, so events at 0 count as not yet reached. For a looping
/// clip of length L an event at t fires at t, t + L, t + 2L, ...: once per
/// pass; an event at L and one at 0 both fire as a pass ends, L's first.
std::vector<std::size_t> dueEvents(const ClipDef& clip, double from, bool fromStart, double to);

/// One clip being played: its elapsed time (the double sum of the scaled
/// deltas since it started, or what a script set) and the time it had at the
/// end of the last step, which is where the next step's events are judged
/// from.
class Playhead {
public:
    Playhead() = default;
    explicit Playhead(std::shared_ptr<const ClipDef> clip) : clip_(std::move(clip)) {}

    const std::shared_ptr<const ClipDef>& clip() const { return clip_; }

    /// Back to 0; the next step fires events at 0.
    void restart();
    double elapsed() const { return elapsed_; }
    /// Sets the elapsed time directly; events are judged at the next step.
    void setElapsed(double seconds) { elapsed_ = seconds; }
    double normalizedTime() const;
    /// elapsed = t x length. False (nothing changed) when that is not finite.
    bool setNormalizedTime(double t);
    /// Moves the time on by `seconds` (already scaled by any speed); a
    /// non-finite amount is ignored so one bad speed cannot poison the clock.
    void advance(double seconds);

    /// The rest of a step after advancing: writes every track's pose (track
    /// order), then fires the due events (time order). Each event's handler
    /// may call back into the owner; after each one `interrupted()` is asked
    /// and a true answer (the owner replayed or stopped the clip) ends the
    /// step at once, leaving the playhead as the replay set it. Returns false
    /// when it was interrupted.
    template <class Interrupted>
    bool finishStep(AnimHost& host, Interrupted interrupted);

private:
    void writePoses(AnimHost& host) const;
    double sampleTime() const;

    std::shared_ptr<const ClipDef> clip_;
    double elapsed_ = 0;
    double stepTime_ = 0;    // elapsed at the end of the last step
    bool fromStart_ = true;  // started since the last step
};

/// A name in double quotes, as error messages show it.
std::string quoted(std::string_view s);

template <class Interrupted>
bool Playhead::finishStep(AnimHost& host, Interrupted interrupted) {
    if (!clip_) return true;
    // Keep the clip alive and fixed while handlers run, whatever they replay.
    const std::shared_ptr<const ClipDef> clip = clip_;
    writePoses(host);
    for (std::size_t index : dueEvents(*clip, stepTime_, fromStart_, elapsed_)) {
        const ClipEventDef& event = clip->events[index];
        host.fireEvent(event.script, event.action);
        if (interrupted()) return false;
    }
    // A time a handler set counts as this step's end time.
    stepTime_ = elapsed_;
    fromStart_ = false;
    return true;
}

}  // namespace dusk::engine::anim
