// The scheduler's bookkeeping. Due times are compared with a small margin,
// so that a due time that sums of frame deltas miss by rounding alone still
// counts as reached.

#include "engine/core/scheduler.h"

#include <algorithm>
#include <cstddef>

namespace dusk::engine {

namespace {
constexpr double kTimeEps = 1e-9;
}  // namespace

void Scheduler::clearRoutines() {
    for (auto& [id, r] : routines_)
        if (r.handle && !r.running) r.handle.destroy();
    routines_.clear();
}

Scheduler::Timed& Scheduler::schedule(Timed::Kind kind, double due, int64_t requestFrame) {
    Timed& t = timed_.emplace_back();
    t.due = due;
    t.requestFrame = requestFrame;
    t.seq = seq_++;
    t.kind = kind;
    return t;
}

namespace {
/// Moves the entries `take` picks to `out` and closes up the rest in place,
/// both in the order they stood: every frame, without copying the entries
/// that stay.
template <class T, class Take>
void takeWhere(std::vector<T>& from, std::vector<T>& out, Take take) {
    size_t kept = 0;
    for (size_t i = 0; i < from.size(); ++i) {
        if (take(from[i])) out.push_back(from[i]);
        else from[kept++] = from[i];
    }
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(kept), from.end());
}
}  // namespace

void Scheduler::takeDue(int64_t frame, double gameTime, std::vector<Timed>& out) {
    // Due: requested in an earlier frame, and game time has reached the due time.
    takeWhere(timed_, out, [&](const Timed& t) { return t.requestFrame < frame && gameTime >= t.due - kTimeEps; });
    // Sequence numbers are unique: the order is total, as a stable sort's would be.
    std::sort(out.begin(), out.end(), [](const Timed& a, const Timed& b) {
        if (a.due != b.due) return a.due < b.due;
        return a.seq < b.seq;
    });
}

void Scheduler::takeNextFrameWaits(int64_t frame, std::vector<FrameWait>& out) {
    takeWhere(nextFrameWaits_, out, [&](const FrameWait& w) { return w.requestFrame < frame; });
}

void Scheduler::takeEndWaits(int64_t frame, std::vector<FrameWait>& out) {
    takeWhere(endWaits_, out, [&](const FrameWait& w) {
        bool fromEarlierEnd = w.duringEnd && w.requestFrame < frame;
        bool fromThisFrame = !w.duringEnd && w.requestFrame == frame;
        bool stale = w.requestFrame < frame && !w.duringEnd;
        return fromEarlierEnd || fromThisFrame || stale;
    });
}

uint32_t Scheduler::addRoutine(std::coroutine_handle<Routine::promise_type> h, uint32_t object, uint32_t objectGen) {
    uint32_t id = nextRoutine_++;
    h.promise().routine = id;
    routines_[id] = RoutineRec{h, object, objectGen, false, false};
    return id;
}

Scheduler::RoutineRec* Scheduler::routine(uint32_t id) {
    auto it = routines_.find(id);
    return it == routines_.end() ? nullptr : &it->second;
}

void Scheduler::dropRoutine(uint32_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    if (it->second.running) {
        it->second.killed = true;  // destroyed once it gives control back
        return;
    }
    if (it->second.handle) it->second.handle.destroy();
    routines_.erase(it);
    auto gone = [id](const FrameWait& w) { return w.routine == id; };
    std::erase_if(nextFrameWaits_, gone);
    std::erase_if(endWaits_, gone);
    std::erase_if(timed_, [id](const Timed& t) { return t.kind == Timed::Wait && t.routine == id; });
}

void Scheduler::killRoutinesOf(uint32_t object) {
    std::vector<uint32_t> ids;
    for (auto& [id, r] : routines_)
        if (r.object == object) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (uint32_t id : ids) dropRoutine(id);
}

}  // namespace dusk::engine
