/*
 * Keeps a list of clips with their playheads and steps at most one of them forward at a time.
 * Clips are found by key with a linear search, and the playing and default clips are remembered as
 * indices into the list, -1 meaning none. Only the constructor adds entries and nothing removes
 * them, so indices stay valid afterwards. play() and stop() also bump a counter, which advance()
 * watches while events fire.
 */
#include "engine/anim/clip_player.h"

#include <cmath>

namespace dusk::engine::anim {

ClipPlayer::ClipPlayer(std::vector<std::shared_ptr<const ClipDef>> clips, std::shared_ptr<const ClipDef> defaultClip,
                       bool enabled)
    : enabled_(enabled) {
    // find() sees only the entries added so far, so for keys a, b, a the second a is skipped. The
    // null test must come first, as the key is read through the pointer.
    for (std::shared_ptr<const ClipDef>& clip : clips)
        if (clip && find(clip->key) < 0) clips_.push_back(Entry{Playhead(std::move(clip)), 1.0f});
    if (defaultClip) {
        default_ = find(defaultClip->key);
        if (default_ < 0) {
            clips_.push_back(Entry{Playhead(std::move(defaultClip)), 1.0f});
            // The new entry is last: after two listed clips the size is 3 and the default index 2.
            default_ = static_cast<int>(clips_.size()) - 1;
        }
    }
}

int ClipPlayer::find(std::string_view key) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].head.clip()->key == key) return static_cast<int>(i);
    return -1;
}

const ClipPlayer::Entry* ClipPlayer::entry(std::string_view key) const {
    const int index = find(key);
    return index < 0 ? nullptr : &clips_[static_cast<std::size_t>(index)];
}

ClipPlayer::Entry* ClipPlayer::entryOrError(std::string_view key, AnimHost& host) {
    const int index = find(key);
    if (index < 0) {
        host.error("the clip animation has no clip " + quoted(key));
        return nullptr;
    }
    return &clips_[static_cast<std::size_t>(index)];
}

void ClipPlayer::play(AnimHost& host) {
    if (default_ < 0) {
        host.error("the clip animation has no default clip");
        return;
    }
    play(clips_[static_cast<std::size_t>(default_)].head.clip()->key, host);
}

void ClipPlayer::play(std::string_view key, AnimHost& host) {
    Entry* e = entryOrError(key, host);
    if (!e) return;
    e->head.restart();
    current_ = static_cast<int>(e - clips_.data());
    // Counted even when the same clip restarts, since current_ alone would then look unchanged to
    // a step in progress.
    ++plays_;
    host.animPlay(e->head.clip()->key);
}

void ClipPlayer::stop() {
    current_ = -1;
    ++plays_;
}

// Without the first test an unknown key would count as playing while nothing plays, because both
// sides would be -1.
bool ClipPlayer::isPlaying(std::string_view key) const { return current_ >= 0 && find(key) == current_; }

std::string_view ClipPlayer::currentClip() const {
    return current_ < 0 ? std::string_view{} : clips_[static_cast<std::size_t>(current_)].head.clip()->key;
}

std::string_view ClipPlayer::defaultClip() const {
    return default_ < 0 ? std::string_view{} : clips_[static_cast<std::size_t>(default_)].head.clip()->key;
}

void ClipPlayer::setSpeed(std::string_view key, float speed, AnimHost& host) {
    Entry* e = entryOrError(key, host);
    if (!e) return;
    // A NaN or infinite speed would reach the playhead through the product in advance().
    if (!std::isfinite(speed)) {
        host.error("a clip's speed must be a finite number");
        return;
    }
    e->speed = speed;
}

float ClipPlayer::speed(std::string_view key) const {
    const Entry* e = entry(key);
    return e ? e->speed : 0.0f;
}

void ClipPlayer::setNormalizedTime(std::string_view key, double t, AnimHost& host) {
    Entry* e = entryOrError(key, host);
    if (!e) return;
    if (!e->head.setNormalizedTime(t)) host.error("a clip's normalised time must be a finite number");
}

double ClipPlayer::normalizedTime(std::string_view key) const {
    const Entry* e = entry(key);
    return e ? e->head.normalizedTime() : 0.0;
}

double ClipPlayer::elapsed(std::string_view key) const {
    const Entry* e = entry(key);
    return e ? e->head.elapsed() : 0.0;
}

void ClipPlayer::setEnabled(bool enabled, AnimHost& host) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    host.animEnabled(enabled);
}

void ClipPlayer::advance(double delta, AnimHost& host) {
    if (!enabled_ || current_ < 0) return;
    Entry& e = clips_[static_cast<std::size_t>(current_)];
    e.head.advance(delta * static_cast<double>(e.speed));
    // Taken before any event fires, so a play() or stop() made by a handler turns the callback
    // true.
    const unsigned plays = plays_;
    e.head.finishStep(host, [&] { return plays_ != plays; });
}

}  // namespace dusk::engine::anim
