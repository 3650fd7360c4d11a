#pragma once
// A state machine instance (the Animator component): named boolean
// parameters, states that each play a clip, and transitions taken in step 5.
//
// The engine calls advance() in step 5 of each frame only for animators whose
// object is active in the hierarchy; one it skips stands still and keeps its
// state, time and parameters. play(), setBool() and setEnabled() work whether
// or not the object is active or the animator enabled.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/anim_host.h"
#include "engine/anim/clip.h"

namespace dusk::engine::anim {

/// `from` of a transition that applies in every state but the one it leads to.
inline constexpr std::string_view kAnyState = "any";

struct StateDef {
    std::string name;
    std::shared_ptr<const ClipDef> clip;
};

struct TransitionDef {
    std::string from;  // a state name, or kAnyState
    std::string to;
    std::vector<std::pair<std::string, bool>> when;  // all must equal the parameters
};

struct MachineDef {
    std::vector<std::pair<std::string, bool>> parameters;  // file order, start values
    std::string start;
    std::vector<StateDef> states;
    std::vector<TransitionDef> transitions;  // tried in this order
};

/// "" when the machine is sound, else what is wrong: no states, a repeated
/// state or parameter name, a state without a clip, a start, `from` or `to`
/// naming no state, or a `when` naming an undeclared parameter. The clips
/// themselves are checked with checkClip.
std::string checkMachine(const MachineDef& machine);

class Animator {
public:
    /// Enters the start state at 0, writing nothing. The machine should have
    /// passed checkMachine; parts that did not (a missing start, a transition
    /// to nowhere, a condition on an undeclared parameter) are inert.
    explicit Animator(std::shared_ptr<const MachineDef> machine, bool enabled = true);

    /// Enters `state` at 0 at once and writes `anim` `play` with its name,
    /// even when switched off or the object is inactive. A state the machine
    /// lacks writes only `error`.
    void play(std::string_view state, AnimHost& host);

    /// Writes `anim` `param` only when the value changes. A name the machine
    /// does not declare is kept anyway (starting false) and drives nothing.
    void setBool(std::string_view name, bool value, AnimHost& host);
    /// False for a name never declared or set.
    bool getBool(std::string_view name) const;
    /// Declared parameters in file order, then undeclared ones in the order
    /// first set.
    const std::vector<std::pair<std::string, bool>>& parameters() const { return params_; }

    /// Writes `anim` `enabled` only on a change. A switched-off machine stands
    /// still in step 5 (no time, events, poses or transitions).
    void setEnabled(bool enabled, AnimHost& host);
    bool enabled() const { return enabled_; }

    /// Step 5: advances the current state by `delta`, writes its poses, fires
    /// its due events, then takes at most one transition (the first in file
    /// order whose `from` is the current state or "any", never an "any" one
    /// into the current state, and whose `when` all hold); the new state
    /// starts at 0, writes `anim` `play`, its poses at 0 and its events at 0.
    /// An event handler that plays a state ends the step there (the new state
    /// starts in the next step 5); one that switches the machine off lets the
    /// step's remaining events fire but takes no transition.
    void advance(double delta, AnimHost& host);

    /// "" when the machine has no usable start state.
    std::string_view currentState() const;
    /// Seconds since the current state was entered.
    double elapsed() const { return head_.elapsed(); }
    /// The current state's normalised time (0 when there is no state).
    double normalizedTime() const { return head_.normalizedTime(); }

private:
    struct Transition {
        int from = -1;  // state index; -1 with fromAny
        bool fromAny = false;
        int to = -1;
        std::vector<std::pair<std::size_t, bool>> when;  // parameter index, value
        bool usable = false;
    };

    int findState(std::string_view name) const;
    int findParam(std::string_view name) const;
    void enter(int state);
    int pickTransition() const;

    std::shared_ptr<const MachineDef> machine_;
    std::vector<std::pair<std::string, bool>> params_;
    std::vector<Transition> transitions_;
    bool enabled_ = true;
    int state_ = -1;
    Playhead head_;
    unsigned entries_ = 0;  // counts state entries, so a step sees a replay under it
};

}  // namespace dusk::engine::anim
