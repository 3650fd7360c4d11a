#pragma once
// The scheduler: delayed calls, routine waits and timed destructions, the
// routines themselves, and the queue of destructions for the end of the
// frame. It keeps the entries and their order; the engine decides what
// running one means.

#include <coroutine>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/script.h"

namespace dusk::engine {

class Scheduler {
public:
    /// A delayed entry, due at a game time and never before the frame after
    /// the one it was asked in.
    struct Timed {
        double due = 0;
        int64_t requestFrame = 0;
        uint64_t seq = 0;
        enum Kind : uint8_t { Call, Wait, Destroy } kind = Call;
        uint32_t script = 0;  // Call
        uint32_t scriptGen = 0;
        uint16_t action = 0;
        uint32_t routine = 0;  // Wait
        uint32_t object = 0;   // Destroy, and the owner of a Call
        uint32_t objectGen = 0;
    };
    /// A routine waiting for the next frame or for the end of a frame.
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

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler() { clearRoutines(); }
    /// Destroys the routines that are not running and forgets them all.
    void clearRoutines();

    // ---- Delayed entries -----------------------------------------------------------
    /// The one way an entry is queued: its kind-specific fields are filled in
    /// through the reference, which holds until the next call.
    Timed& schedule(Timed::Kind kind, double due, int64_t requestFrame);
    /// Moves the entries due in `frame` at `gameTime` into `out`, by due
    /// time, then in the order they were asked for.
    void takeDue(int64_t frame, double gameTime, std::vector<Timed>& out);
    /// Drops the calls and destructions whose object `live` says is gone.
    template <class Live>
    void dropDeadEntries(Live&& live) {
        std::erase_if(timed_, [&](const Timed& t) { return t.kind != Timed::Wait && !live(t.object, t.objectGen); });
    }

    // ---- Frame waits -----------------------------------------------------------------
    void waitNextFrame(uint32_t routine, int64_t frame, bool duringEnd) {
        nextFrameWaits_.push_back({routine, frame, duringEnd});
    }
    void waitEndOfFrame(uint32_t routine, int64_t frame, bool duringEnd) {
        endWaits_.push_back({routine, frame, duringEnd});
    }
    /// Next-frame waits asked in a frame before `frame`.
    void takeNextFrameWaits(int64_t frame, std::vector<FrameWait>& out);
    /// End-of-frame waits that resume in `frame`'s step 6.
    void takeEndWaits(int64_t frame, std::vector<FrameWait>& out);

    // ---- Routines ----------------------------------------------------------------------
    uint32_t addRoutine(std::coroutine_handle<Routine::promise_type> h, uint32_t object, uint32_t objectGen);
    RoutineRec* routine(uint32_t id);
    /// Ends a routine and its waits; one that is running ends once it gives control back.
    void dropRoutine(uint32_t id);
    /// Ends the routines of an object, oldest first.
    void killRoutinesOf(uint32_t object);

    // ---- Destruction at the end of the frame -------------------------------------------
    void queueDestroy(uint32_t object, uint32_t gen) { destroyQueue_.push_back({object, gen}); }
    std::vector<std::pair<uint32_t, uint32_t>> takeDestroyQueue() { return std::exchange(destroyQueue_, {}); }

private:
    std::vector<Timed> timed_;
    uint64_t seq_ = 0;
    std::vector<FrameWait> nextFrameWaits_;
    std::vector<FrameWait> endWaits_;
    std::unordered_map<uint32_t, RoutineRec> routines_;
    uint32_t nextRoutine_ = 1;
    std::vector<std::pair<uint32_t, uint32_t>> destroyQueue_;  // object, gen
};

}  // namespace dusk::engine
