#pragma once
// A clip player instance (the ClipAnimation component): a list of clips, one
// of them the default, each with its own speed and time. At most one clip
// plays at a time; playing one stops the others. Nothing plays until asked.
//
// The engine calls advance() in step 5 only for players whose object is
// active in the hierarchy; one it skips stands still and keeps its state.
// play() and the setters work whether or not the object is active.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_host.h"
#include "engine/anim/clip.h"

namespace dusk::engine::anim {

class ClipPlayer {
public:
    /// `defaultClip` may be null (play() then writes `error`); when it is not
    /// among `clips` (by key) it is added at the end. Null entries are
    /// dropped; of clips sharing a key the first is used.
    ClipPlayer(std::vector<std::shared_ptr<const ClipDef>> clips, std::shared_ptr<const ClipDef> defaultClip,
               bool enabled = true);

    /// Plays the default clip, as play(defaultClip()).
    void play(AnimHost& host);
    /// Starts clip `key` at time 0 (its speed is kept) and stops the others;
    /// writes `anim` `play` with the key, even when switched off or the object
    /// is inactive. A key the player lacks writes only `error`.
    void play(std::string_view key, AnimHost& host);
    /// Stops whatever plays; writes nothing. The clips keep their times.
    void stop();

    bool isPlaying() const { return current_ >= 0; }
    bool isPlaying(std::string_view key) const;
    /// Key of the clip playing, "" when none.
    std::string_view currentClip() const;
    /// Key of the default clip, "" when none.
    std::string_view defaultClip() const;
    bool hasClip(std::string_view key) const { return find(key) >= 0; }

    /// Per-clip speed (1 at first) and time, playing or not. Each writes
    /// `error` and changes nothing for a key the player lacks, or for a
    /// non-finite value (the getters then give 0).
    void setSpeed(std::string_view key, float speed, AnimHost& host);
    float speed(std::string_view key) const;
    /// elapsed = t x length. The next step 5 fires the events between the
    /// time the clip had at the end of the last step 5 and this one, when this
    /// one is later; a time set backwards fires nothing.
    void setNormalizedTime(std::string_view key, double t, AnimHost& host);
    double normalizedTime(std::string_view key) const;
    double elapsed(std::string_view key) const;

    /// Writes `anim` `enabled` only on a change; a switched-off player stands
    /// still in step 5.
    void setEnabled(bool enabled, AnimHost& host);
    bool enabled() const { return enabled_; }

    /// Step 5: advances the playing clip by delta x its speed, writes its
    /// poses (track order) and fires its due events (time order). An event
    /// handler that plays or stops a clip of this player ends the step there.
    void advance(double delta, AnimHost& host);

private:
    struct Entry {
        Playhead head;
        float speed = 1;
    };

    int find(std::string_view key) const;
    const Entry* entry(std::string_view key) const;
    Entry* entryOrError(std::string_view key, AnimHost& host);

    std::vector<Entry> clips_;
    int default_ = -1;
    int current_ = -1;
    bool enabled_ = true;
    unsigned plays_ = 0;  // counts play and stop, so a step sees a replay under it
};

}  // namespace dusk::engine::anim
