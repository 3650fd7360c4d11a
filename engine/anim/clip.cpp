/*
 * Turns a clip's elapsed time into poses and due events. A step first moves the elapsed time with
 * Playhead::advance(), then finishStep() writes the poses and asks dueEvents() what lies between
 * the last step's end and now. Setting the time directly moves only the elapsed value, so the jump
 * is judged by the next step. Sampling relies on keys being sorted, which checkClip() verifies.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace dusk::engine::anim {

namespace {

// Comparing early by the tolerance makes 0.9999999995 reach 1.0, while 0.99 does not.
bool reached(double time, double at) { return time >= at - kTimeTolerance; }

std::string describeEvent(std::size_t index) { return "events[" + std::to_string(index) + "]"; }

}  // namespace

std::string checkClip(const ClipDef& clip) {
    // The finite test is needed beside the sign test, because NaN < 0 is false.
    if (!std::isfinite(clip.length) || clip.length < 0)
        return "length must be a finite number of seconds, 0 or more";
    for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
        const TrackDef& track = clip.tracks[t];
        const std::string where = "tracks[" + std::to_string(t) + "]";
        for (std::size_t k = 0; k < track.keys.size(); ++k) {
            const TrackKey& key = track.keys[k];
            const std::string at = where + ".keys[" + std::to_string(k) + "]";
            if (!std::isfinite(key.time)) return at + ": time must be a finite number";
            if (!std::isfinite(key.value.x) || !std::isfinite(key.value.y) || !std::isfinite(key.value.z))
                return at + ": values must be finite numbers";
            // Equal times are accepted and make the value jump at that instant.
            if (k > 0 && key.time < track.keys[k - 1].time)
                return at + ": keys must be sorted by time";
        }
    }
    for (std::size_t e = 0; e < clip.events.size(); ++e) {
        const double time = clip.events[e].time;
        if (!std::isfinite(time) || time < 0)
            return describeEvent(e) + ": time must be a finite number of seconds, 0 or more";
        // An event exactly at the length is allowed. A clip that does not loop may have later
        // ones, since its time runs on past the end.
        if (clip.loop && time > clip.length)
            return describeEvent(e) + ": time is past the end of a looping clip";
    }
    return {};
}

double normalizedTime(const ClipDef& clip, double elapsed) {
    // Keeps a zero length out of the division.
    if (clip.length <= 0) return 1.0;
    double n = elapsed / clip.length;
    const double whole = std::round(n);
    // Snapping must come before the fraction is taken: with length 2 and elapsed 3.9999999999, n
    // becomes 2 and a loop reports 0, not almost 1.
    if (std::fabs(n - whole) <= kTimeTolerance) n = whole;
    // Using floor keeps negative times in range: -0.25 becomes 0.75.
    if (clip.loop) n -= std::floor(n);
    return n;
}

std::optional<Vec3> sampleTrack(const TrackDef& track, double time) {
    const std::vector<TrackKey>& keys = track.keys;
    if (keys.empty()) return std::nullopt;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key after `time`; the one before it is at or before `time`.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](double t, const TrackKey& key) { return t < key.time; });
    // The early returns ensure that `next` is neither the first key nor the end. With keys at 0,
    // 1, 1 and 2, time 1 gives the second key at 1 and the key at 2.
    const TrackKey& b = *next;
    const TrackKey& a = *(next - 1);
    const double span = b.time - a.time;  // > 0: a.time <= time < b.time
    // Between keys at 1 and 3, time 1.5 gives 0.25, so values 10 and 20 yield 12.5.
    const double f = (time - a.time) / span;
    auto lerp = [f](float x, float y) { return static_cast<float>(x + (static_cast<double>(y) - x) * f); };
    return Vec3{lerp(a.value.x, b.value.x), lerp(a.value.y, b.value.y), lerp(a.value.z, b.value.z)};
}

std::vector<std::size_t> dueEvents(const ClipDef& clip, double from, bool fromStart, double to) {
    std::vector<std::size_t> due;
    if (clip.events.empty()) return due;
    std::vector<std::size_t> order(clip.events.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts indices, leaving the clip as it is; the stable sort keeps list order for equal times.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return clip.events[a].time < clip.events[b].time;
    });
    // Both ends use the same tolerance, so an event fired slightly early by one step counts as
    // already reached in the next. A step that goes backwards fires nothing unless the clip was
    // just started.
    auto crosses = [&](double at) { return (fromStart || !reached(from, at)) && reached(to, at); };

    const double length = clip.length;
    // A looping clip of zero length is handled here too, as the code below divides by the length.
    if (!clip.loop || !(length > 0)) {
        for (std::size_t index : order)
            if (crosses(clip.events[index].time)) due.push_back(index);
        return due;
    }
    // Passes k whose occurrences t + kL (0 <= t <= L) might lie in the step;
    // the range is a little wide on purpose, `crosses` decides exactly, so a
    // pass's event is never fired by two consecutive steps.
    // A time set below 0 has passes before the first: they count as well.
    const double first = fromStart ? 0.0 : std::floor((from - kTimeTolerance) / length) - 1.0;
    // For length 2 and a step from 1.9 to 4.1, the passes tried are -1 to 3; an event at 0 then
    // fires for 2 and 4 only.
    const double last = std::floor((to + kTimeTolerance) / length) + 1.0;
    // Written as a negation so that NaN also leaves here.
    if (!(last >= first)) return due;
    const double span = std::min(last - first, static_cast<double>(kMaxPassesPerStep));
    const double start = last - span;
    const long passes = static_cast<long>(span);
    // Counts with an integer because adding 1 to a very large double may not change it.
    for (long n = 0; n <= passes; ++n) {
        const double k = start + static_cast<double>(n);
        for (std::size_t index : order)
            if (crosses(clip.events[index].time + k * length)) due.push_back(index);
    }
    return due;
}

// The step's start goes back to 0 as well, or the old position would be used to judge the new run.
void Playhead::restart() {
    elapsed_ = 0;
    stepTime_ = 0;
    fromStart_ = true;
}

double Playhead::normalizedTime() const { return clip_ ? anim::normalizedTime(*clip_, elapsed_) : 0.0; }

// The last step's end is kept, so moving from 0.2 to 0.8 makes the next step fire the events
// between.
bool Playhead::setNormalizedTime(double t) {
    if (!clip_) return false;
    const double elapsed = t * clip_->length;
    if (!std::isfinite(elapsed)) return false;
    elapsed_ = elapsed;
    return true;
}

void Playhead::advance(double seconds) {
    const double next = elapsed_ + seconds;
    // This also rejects a finite amount whose sum overflows.
    if (std::isfinite(next)) elapsed_ = next;
}

// Needs a clip; finishStep() returns before sampling when there is none.
double Playhead::sampleTime() const {
    // A looping clip shows the pose of its current pass, snapped like its
    // normalised time so a whole pass shows the start pose.
    if (clip_->loop && clip_->length > 0) return normalizedTime() * clip_->length;
    // May lie past the length, where sampleTrack() holds the last key's value.
    return elapsed_;
}

void Playhead::writePoses(AnimHost& host) const {
    // One time is used for every track, so the whole pose belongs to the same instant.
    const double time = sampleTime();
    for (const TrackDef& track : clip_->tracks)
        if (std::optional<Vec3> value = sampleTrack(track, time)) host.setLocalPose(track.path, track.property, *value);
}

std::string quoted(std::string_view s) {
    // Built piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about "\"" + std::string.
    std::string q;
    q.reserve(s.size() + 2);
    q += '"';
    q += s;
    q += '"';
    return q;
}

}  // namespace dusk::engine::anim
