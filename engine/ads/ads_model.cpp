/*
 * Models adverts as a few flags, a stack of what is on screen and a queue of events, and writes a
 * trace line for each call the game makes. Loading and showing act on the flags and the stack at
 * once, while close() and reportAvailability() only append to the queue as far as scripts can
 * tell. Handlers run solely from deliver(), which empties the queue, so a call never re-enters the
 * script that made it. Subscriptions hold a script id and generation, not a pointer, and are
 * resolved again before each use.
 */
#include "engine/ads/ads_model.h"

#include <algorithm>
#include <utility>

#include "engine/trace/trace.h"

namespace dusk::engine::ads {

namespace {

// The return after the switch answers for a value without a case, so a new enumerator is traced as
// "standard" until it gets its own.
std::string_view sizeName(BannerSize s) {
    switch (s) {
        case BannerSize::Standard: return "standard";
    }
    return "standard";
}

std::string_view positionName(BannerPosition p) {
    switch (p) {
        case BannerPosition::Top: return "top";
    }
    return "top";
}

std::string_view eventName(AdEventKind k) {
    switch (k) {
        case AdEventKind::InterstitialClosed: return "interstitialClosed";
        case AdEventKind::RewardedVideoClosed: return "rewardedVideoClosed";
        case AdEventKind::RewardedVideoAvailabilityChanged: return "rewardedVideoAvailabilityChanged";
    }
    return "";
}

// UTF-8 bytes after the first of a character have the form 10xxxxxx, so counting the bytes that
// fail this test counts characters.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string maskAppKey(std::string_view key) {
    size_t chars = 0;
    for (char c : key)
        if (!isContinuation(c)) ++chars;
    // Also guards the subtraction below, which would wrap round for fewer than four characters.
    if (chars <= 4) return std::string(key);
    // Keep the bytes of the last four characters; each earlier character,
    // however many bytes it takes, becomes one '*'.
    size_t masked = chars - 4, seen = 0, cut = 0;
    for (; cut < key.size(); ++cut) {
        // Skipping comes before the stop test, so the trailing bytes of the last masked character
        // are passed over too. For "éabcd" (5 characters, 6 bytes) one is masked, cut stops at
        // byte 2 and the result is "*abcd".
        if (isContinuation(key[cut])) continue;
        if (seen == masked) break;
        ++seen;
    }
    return std::string(masked, '*') + std::string(key.substr(cut));
}

AdsModel::AdsModel(TraceSink& trace, const int64_t& frame) : trace_(trace), frame_(frame) {}

void AdsModel::writeOp(std::string_view op) {
    TraceLine l(frame_, "ads");
    l.field("op", op);
    trace_.write(l);
}

void AdsModel::init(std::string_view appKey) {
    TraceLine l(frame_, "ads");
    l.field("op", "init").field("appKey", maskAppKey(appKey));
    trace_.write(l);
}

void AdsModel::initAdUnits(std::string_view appKey, const std::vector<std::string_view>& units) {
    TraceLine l(frame_, "ads");
    l.field("op", "initAdUnits").field("appKey", maskAppKey(appKey));
    JsonWriter& w = l.json();
    w.key("units").beginArray();
    for (std::string_view u : units) w.value(u);
    w.endArray();
    trace_.write(l);
    // Nothing here resets this, so a repeated call changes only the trace.
    adUnitsInitialised_ = true;
}

void AdsModel::trackNetworkState(bool on) {
    TraceLine l(frame_, "ads");
    l.field("op", "trackNetworkState").field("on", on);
    trace_.write(l);
}

// The size goes only to the trace; a later call replaces the position.
void AdsModel::loadBanner(BannerSize size, BannerPosition position) {
    TraceLine l(frame_, "ads");
    l.field("op", "loadBanner").field("size", sizeName(size)).field("position", positionName(position));
    trace_.write(l);
    banner_ = true;
    bannerPosition_ = position;
}

void AdsModel::onApplicationPause(bool paused) {
    TraceLine l(frame_, "ads");
    l.field("op", "onApplicationPause").field("paused", paused);
    trace_.write(l);
}

void AdsModel::loadInterstitial() {
    writeOp("loadInterstitial");
    interstitialReady_ = true;
}

void AdsModel::showInterstitial() {
    writeOp("showInterstitial");
    // The line is already written, so a request with nothing ready still shows in the trace.
    if (!interstitialReady_) return;
    interstitialReady_ = false;
    showing_.push_back(AdKind::Interstitial);
}

void AdsModel::showRewardedVideo() {
    writeOp("showRewardedVideo");
    showing_.push_back(AdKind::RewardedVideo);
}

void AdsModel::close() {
    if (showing_.empty()) return;
    AdKind k = showing_.back();
    showing_.pop_back();
    // The count rises at once, while the closed event waits for the next delivery.
    if (k == AdKind::RewardedVideo) ++rewardedClosed_;
    queue_.push_back({k == AdKind::Interstitial ? AdEventKind::InterstitialClosed : AdEventKind::RewardedVideoClosed});
}

// Leaves available_ alone: it changes when deliver() reaches this event.
void AdsModel::reportAvailability(bool available) {
    queue_.push_back({AdEventKind::RewardedVideoAvailabilityChanged, available});
}

void AdsModel::subscribe(uint32_t script, uint32_t gen, AdEventKind kind, detail::AdHandler handler,
                         const Resolve& resolve) {
    std::erase_if(subs_, [&](const Subscription& s) { return !resolve(s.script, s.gen); });
    subs_.push_back({script, gen, kind, std::move(handler)});
}

void AdsModel::deliver(const Resolve& resolve) {
    if (queue_.empty()) return;
    // Taking the queue away first lets handlers queue more events without disturbing this loop.
    std::vector<Event> events = std::exchange(queue_, {});
    for (const Event& e : events) {
        TraceLine l(frame_, "ads");
        l.field("event", eventName(e.kind));
        if (e.kind == AdEventKind::RewardedVideoAvailabilityChanged) {
            l.field("available", e.flag);
            // The flag scripts read changes with the event they are told of.
            available_ = e.flag;
        }
        // Written before the handlers run, so any lines they cause follow it.
        trace_.write(l);
        // The subscribers as they stand when this event's delivery begins: one
        // made by a handler hears the next event, not this one.
        std::vector<Subscription> subs = subs_;
        for (const Subscription& s : subs) {
            if (s.kind != e.kind) continue;
            // Resolved just before the call, because an earlier handler may have destroyed this
            // script.
            if (Script* owner = resolve(s.script, s.gen)) s.handler(*owner, e.flag);
        }
        std::erase_if(subs_, [&](const Subscription& s) { return !resolve(s.script, s.gen); });
    }
}

}  // namespace dusk::engine::ads
