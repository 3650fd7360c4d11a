/*
 * Checks state machine definitions and runs instances of them. The constructor turns the names in
 * transitions into indices, so a step compares numbers only. Each state change, whether from
 * play(), a transition or the start, goes through enter(), which raises a counter; advance()
 * compares that counter to notice that a handler entered a state in the middle of a step. The
 * definition is shared and constant, while parameters and playhead belong to the instance.
 */
#include "engine/anim/animator.h"

#include <algorithm>

namespace dusk::engine::anim {

namespace {

// Looks only at the first `before` items: passing an item's own index finds an earlier duplicate,
// passing the size searches the whole list.
template <class T>
bool hasName(const std::vector<T>& items, std::string_view name, std::size_t before) {
    return std::any_of(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(before),
                       [&](const T& item) { return item.name == name; });
}

}  // namespace

std::string checkMachine(const MachineDef& machine) {
    if (machine.states.empty()) return "a state machine needs at least one state";
    for (std::size_t i = 0; i < machine.parameters.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (machine.parameters[j].first == machine.parameters[i].first)
                return "parameter " + quoted(machine.parameters[i].first) + " is declared twice";
    auto isState = [&](std::string_view name) {
        return hasName(machine.states, name, machine.states.size());
    };
    auto isParam = [&](std::string_view name) {
        return std::any_of(machine.parameters.begin(), machine.parameters.end(),
                           [&](const auto& p) { return p.first == name; });
    };
    for (std::size_t i = 0; i < machine.states.size(); ++i) {
        const StateDef& state = machine.states[i];
        if (hasName(machine.states, state.name, i)) return "state " + quoted(state.name) + " is declared twice";
        if (!state.clip) return "state " + quoted(state.name) + " has no clip";
    }
    if (!isState(machine.start)) return "start state " + quoted(machine.start) + " is not a state";
    for (std::size_t i = 0; i < machine.transitions.size(); ++i) {
        const TransitionDef& t = machine.transitions[i];
        const std::string where = "transitions[" + std::to_string(i) + "]: ";
        // The wildcard is tested first, here and in the constructor, so a state named "any" cannot
        // be singled out as a `from`.
        if (t.from != kAnyState && !isState(t.from)) return where + "from " + quoted(t.from) + " is not a state";
        if (!isState(t.to)) return where + "to " + quoted(t.to) + " is not a state";
        for (const auto& [name, value] : t.when)
            if (!isParam(name)) return where + "when names " + quoted(name) + ", not a declared parameter";
    }
    return {};
}

// A null machine gives an animator without a state: advance() does nothing and play() reports an
// error.
Animator::Animator(std::shared_ptr<const MachineDef> machine, bool enabled)
    : machine_(std::move(machine)), enabled_(enabled) {
    if (!machine_) return;
    // Declared parameters take the first places and are never removed, so the indices stored in
    // transitions stay valid when setBool() appends others.
    params_ = machine_->parameters;
    for (const TransitionDef& def : machine_->transitions) {
        Transition t;
        t.fromAny = def.from == kAnyState;
        t.from = t.fromAny ? -1 : findState(def.from);
        t.to = findState(def.to);
        t.usable = t.to >= 0 && (t.fromAny || t.from >= 0);
        // Only declared parameters (the first ones) may drive a transition.
        for (const auto& [name, value] : def.when) {
            const int p = findParam(name);
            // This is settled for good: setting the missing name later does not revive the
            // transition.
            if (p < 0) t.usable = false;
            else t.when.emplace_back(static_cast<std::size_t>(p), value);
        }
        transitions_.push_back(std::move(t));
    }
    const int start = findState(machine_->start);
    if (start >= 0) enter(start);
}

int Animator::findState(std::string_view name) const {
    if (!machine_) return -1;
    const auto& states = machine_->states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::findParam(std::string_view name) const {
    for (std::size_t i = 0; i < params_.size(); ++i)
        if (params_[i].first == name) return static_cast<int>(i);
    return -1;
}

// Needs a valid state index. The counter rises even when the same state is entered again, which
// comparing state_ alone would miss.
void Animator::enter(int state) {
    state_ = state;
    head_ = Playhead(machine_->states[static_cast<std::size_t>(state)].clip);
    head_.restart();
    ++entries_;
}

void Animator::play(std::string_view state, AnimHost& host) {
    const int index = findState(state);
    if (index < 0) {
        host.error("the state machine has no state " + quoted(state));
        return;
    }
    // The state is entered before the host is told, so a host that asks sees the new one.
    enter(index);
    host.animPlay(machine_->states[static_cast<std::size_t>(index)].name);
}

void Animator::setBool(std::string_view name, bool value, AnimHost& host) {
    const int index = findParam(name);
    if (index < 0) {
        // An unknown name starts at false, so setting it to true is a change and is reported,
        // while setting it to false only adds the entry.
        params_.emplace_back(std::string(name), false);
        if (!value) return;  // kept at false: no change to write
        params_.back().second = true;
    } else {
        bool& current = params_[static_cast<std::size_t>(index)].second;
        if (current == value) return;
        current = value;
    }
    host.animParam(name, value);
}

bool Animator::getBool(std::string_view name) const {
    const int index = findParam(name);
    return index >= 0 && params_[static_cast<std::size_t>(index)].second;
}

void Animator::setEnabled(bool enabled, AnimHost& host) {
    if (enabled_ == enabled) return;
    // State and playhead are untouched, so switching back on resumes where it stopped.
    enabled_ = enabled;
    host.animEnabled(enabled);
}

std::string_view Animator::currentState() const {
    if (state_ < 0) return {};
    return machine_->states[static_cast<std::size_t>(state_)].name;
}

// Returns the target state's index, or -1 for none. Clip time plays no part, so a transition can
// cut a clip short.
int Animator::pickTransition() const {
    for (const Transition& t : transitions_) {
        if (!t.usable) continue;
        // With state 2 current, "any" to 2 is skipped, but a transition named from 2 to 2 may be
        // taken and restarts it.
        if (t.fromAny ? t.to == state_ : t.from != state_) continue;
        // An empty condition list holds, so such a transition is taken as soon as it is reached.
        const bool holds = std::all_of(t.when.begin(), t.when.end(),
                                       [&](const auto& cond) { return params_[cond.first].second == cond.second; });
        if (holds) return t.to;
    }
    return -1;
}

void Animator::advance(double delta, AnimHost& host) {
    if (!enabled_ || state_ < 0) return;
    unsigned entries = entries_;
    // Captures the local by reference, so assigning to it further down resets what counts as a
    // replay.
    auto replayed = [&] { return entries_ != entries; };
    head_.advance(delta);
    if (!head_.finishStep(host, replayed)) return;
    // Checked again because an event handler may have switched the machine off during the step.
    if (!enabled_) return;
    const int next = pickTransition();
    if (next < 0) return;
    // Time left over from the old state is not carried across, and a chain from A through B to C
    // needs two steps.
    enter(next);
    entries = entries_;
    host.animPlay(machine_->states[static_cast<std::size_t>(next)].name);
    if (replayed()) return;  // the host ran something that replayed already
    // Runs with no time added, which fires events at 0 and marks them as passed. The result is not
    // needed, as nothing follows.
    head_.finishStep(host, replayed);
}

}  // namespace dusk::engine::anim
